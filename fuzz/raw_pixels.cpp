// The raw pixel file reader: a ".ba" file of any length and content (with or without a header),
// read for a size that the first eight bytes give (two little-endian floats, so odd sizes such as
// NaN or 1e30 come too) when it has no header.
#include "display/BitmapData.h"
#include "host/DeviceFacts.h"
#include "smudge/utils/BitmapDataUtil.h"

#include "FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder storage("raw");
    static const std::filesystem::path folder = [] {
        std::filesystem::create_directories(storage.path() / "contents");
        host::DeviceFacts facts = host::DeviceFacts::current();
        facts.storageDir = storage.path().string();
        host::DeviceFacts::set(facts);
        return storage.path();
    }();
    if (size < 8) return 0;
    float width = 0, height = 0;
    std::memcpy(&width, data, 4);
    std::memcpy(&height, data + 4, 4);
    {
        std::ofstream out(folder / "contents" / "picture.ba", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 8), std::streamsize(size - 8));
    }
    try {
        auto bitmap = smudge::BitmapDataUtil::getFromByteArrayFile("contents", "picture.ba",
                                                                   display::Rect{0, 0, width, height});
        bitmap->dispose();
    } catch (const std::exception&) {
    }
    return 0;
}

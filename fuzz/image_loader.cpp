// The photo picker's image loader: any bytes as a picked file, decoded upright and reduced to
// cover a canvas, through every image reader Qt has.
#include "host/media/ImageDecoder.h"

#include "FuzzFolder.h"
#include "FuzzGuiApp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder("image");
    static const auto file = folder.path() / "picked";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    host::ImageDecoder::decode(file.string(), QSize(863, 658));
    return 0;
}

// The asset manifest reader: any text as library.json, with its includes resolved beside it.
#include "assets/ManifestReader.h"

#include "FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder("manifest");
    const auto manifest = folder.path() / "library.json";
    {
        std::ofstream out(manifest, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    assets::readManifest(manifest.string());
    return 0;
}

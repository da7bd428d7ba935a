// The undo copy reader: a cache file of any content taken as a compressed rectangle of pixels and
// put back into a drawing of 64 x 48, as a step back does.
#include "display/BitmapData.h"
#include "smudge/utils/PixelPatch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto patch = smudge::PixelPatch::fromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!patch) return 0;
    display::BitmapData drawing(64, 48, true, 0x00000000);
    patch->applyTo(drawing);
    return 0;
}

// The share server's Base64 decoder: any text must be refused or decoded without harm, and
// whatever the app's encoder makes of any bytes must decode back to exactly those bytes.
#include "Base64.h"
#include "smudge/utils/Base64Encoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    share::decodeBase64(text);

    smudge::Base64Encoder encoder;
    encoder.encodeBytes(std::vector<std::uint8_t>(data, data + size));
    auto decoded = share::decodeBase64(encoder.toString());
    if (!decoded || *decoded != text) std::abort();
    return 0;
}

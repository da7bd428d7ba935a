// The share server's reading of Accept-Language: any header gives ranges within the bounds, each a
// part of the header with a weight from 0 to 1, and a choice among the languages offered.
#include "AcceptLanguage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    const auto ranges = share::AcceptLanguage::ranges(header);
    if (ranges.size() > share::AcceptLanguage::MaxRanges) std::abort();
    for (const auto& range : ranges) {
        if (range.weight < 0 || range.weight > 1000 || range.tag.empty()) std::abort();
        if (range.tag.data() < header.data() || range.tag.data() + range.tag.size() > header.data() + size)
            std::abort();
    }
    constexpr std::array<std::string_view, 3> offered{"es", "pt-BR", "de"};
    if (share::AcceptLanguage::choose(header, offered) >= offered.size()) std::abort();
    return 0;
}

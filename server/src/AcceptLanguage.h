#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace share {

// The languages a reader asks for in an Accept-Language header, and which of ours to answer in.
// Whatever a client writes there costs a bounded read: the header's first MaxBytes, at most MaxRanges
// ranges, each checked against a handful of our languages.
class AcceptLanguage {
public:
    static constexpr std::size_t MaxBytes = 1024;
    static constexpr std::size_t MaxRanges = 32;

    struct Range {
        std::string_view tag;  // "de-CH", "pt", "*", as written: it points into the header
        int weight;            // the q-value in thousandths: 1000 for 1, 0 for "not this one"
    };

    // The well-formed ranges of the header in its order; a malformed one ("q=2", "de_DE", "en;x=1")
    // is passed over. A range cut by MaxBytes does not count.
    static std::vector<Range> ranges(std::string_view header);

    // Which of `offered` (tags such as "es" and "pt-BR"; the first is the default) to answer in. The
    // ranges are taken by weight, the header's order among equal ones, and each finds the first of
    // ours that is not refused by a weight of 0: the same tag, else one it is the start of ("pt" finds
    // "pt-BR"), else one of the same language in another region ("de-CH" finds "de", "pt-PT" finds
    // "pt-BR"); "*" finds the first of ours. The first range that finds one gives it; none, the default.
    static std::size_t choose(std::string_view header, std::span<const std::string_view> offered);
};

}  // namespace share

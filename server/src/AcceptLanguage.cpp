/*
 * Turns an Accept-Language header into an index into the caller's list of offered languages.
 * choose gets the parsed ranges from ranges, which cuts the header at commas and has rangeOf check
 * each element, then rates tags against the offered ones with fitOf. The tags are views into the
 * header, so the header's text must outlive them. No state is kept between calls, and malformed
 * input is dropped without an error.
 */
#include "AcceptLanguage.h"

#include <algorithm>
#include <optional>

namespace share {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Tags compare without regard to ASCII case, so "PT-br" equals "pt-BR"; the locale plays no part.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// "*", or subtags of one to eight letters and digits joined by "-", the first of letters only.
bool isLanguageRange(std::string_view tag) {
    if (tag == "*") return true;
    std::size_t subtag = 0;
    bool first = true;
    // Runs one step past the end so that the last subtag meets the same length check as those
    // before a "-". That step also refuses an empty tag and a trailing "-", both with subtag at 0.
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        if (i == tag.size() || tag[i] == '-') {
            if (subtag == 0 || subtag > 8) return false;
            subtag = 0;
            first = false;
            continue;
        }
        if (!(isAlpha(tag[i]) || (!first && isDigit(tag[i])))) return false;
        ++subtag;
    }
    return true;
}

// "0", "0.5", "0.125", "1", "1.000": the weight in thousandths.
std::optional<int> weightOf(std::string_view value) {
    if (value.empty() || (value[0] != '0' && value[0] != '1')) return std::nullopt;
    int whole = value[0] - '0';
    if (value.size() == 1) return whole * 1000;
    // Five characters leave room for three decimals at most. A bare "1." passes and counts as
    // 1000.
    if (value[1] != '.' || value.size() > 5) return std::nullopt;
    int thousandths = 0;
    int scale = 100;
    for (char c : value.substr(2)) {
        if (!isDigit(c)) return std::nullopt;
        // "0.25" adds 2 * 100, then 5 * 10, giving 250.
        thousandths += (c - '0') * scale;
        scale /= 10;
    }
    if (whole == 1 && thousandths != 0) return std::nullopt;
    return whole * 1000 + thousandths;
}

// One element of the list: a range and at most its weight.
std::optional<AcceptLanguage::Range> rangeOf(std::string_view element) {
    // Without a semicolon, substr takes the whole element as the tag. With a second parameter, as
    // in "en;q=0.5;x=1", weightOf gets "0.5;x=1" and refuses it.
    const std::size_t semicolon = element.find(';');
    const std::string_view tag = trimmed(element.substr(0, semicolon));
    if (!isLanguageRange(tag)) return std::nullopt;
    if (semicolon == std::string_view::npos) return AcceptLanguage::Range{tag, 1000};
    const std::string_view parameter = trimmed(element.substr(semicolon + 1));
    if (parameter.size() < 2 || lower(parameter[0]) != 'q' || parameter[1] != '=') return std::nullopt;
    const auto weight = weightOf(parameter.substr(2));
    if (!weight) return std::nullopt;
    return AcceptLanguage::Range{tag, *weight};
}

std::string_view primaryOf(std::string_view tag) { return tag.substr(0, tag.find('-')); }

// How a range finds one of ours, the closest first.
enum class Fit { Same, Start, OtherRegion, None };

// The order of Fit's values matters: choose compares them with "<", so a closer fit must stay the
// smaller one.
Fit fitOf(std::string_view range, std::string_view ours) {
    if (sameText(range, ours)) return Fit::Same;
    if (ours.size() > range.size() && ours[range.size()] == '-' &&
        sameText(range, ours.substr(0, range.size())))
        return Fit::Start;
    if (sameText(primaryOf(range), primaryOf(ours))) return Fit::OtherRegion;
    return Fit::None;
}

}  // namespace

std::vector<AcceptLanguage::Range> AcceptLanguage::ranges(std::string_view header) {
    if (header.size() > MaxBytes) {
        // The element the bound cuts through is not the one the client wrote.
        header = header.substr(0, MaxBytes + 1);
        // One byte more than MaxBytes was kept, so a comma just behind the bound still shows that
        // the element before it is whole. With no comma at all, nothing is left to read.
        const std::size_t lastComma = header.rfind(',');
        header = lastComma == std::string_view::npos ? std::string_view() : header.substr(0, lastComma);
    }
    std::vector<Range> found;
    std::size_t elements = 0;
    while (!header.empty() && elements < MaxRanges) {
        const std::size_t comma = header.find(',');
        const std::string_view element = trimmed(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        // The list's empty elements ("de,,en") are allowed and mean nothing.
        if (element.empty()) continue;
        // Counted before the element is parsed, so malformed ones use up MaxRanges too.
        ++elements;
        if (auto range = rangeOf(element)) found.push_back(*range);
    }
    return found;
}

std::size_t AcceptLanguage::choose(std::string_view header, std::span<const std::string_view> offered) {
    std::vector<Range> wanted = ranges(header);
    // Refusals are gathered before any choice, so "pt, pt-BR;q=0" cannot choose "pt-BR", although
    // "pt" comes first.
    std::vector<bool> refused(offered.size(), false);
    for (const Range& range : wanted) {
        if (range.weight != 0 || range.tag == "*") continue;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            const Fit fit = fitOf(range.tag, offered[i]);
            // OtherRegion does not refuse: "pt-PT;q=0" leaves "pt-BR" open to other ranges.
            if (fit == Fit::Same || fit == Fit::Start) refused[i] = true;
        }
    }
    // The sort must be stable, or ranges of equal weight would lose the header's order.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Range& a, const Range& b) { return a.weight > b.weight; });
    for (const Range& range : wanted) {
        // Weights now fall, so only zeros can follow.
        if (range.weight == 0) break;
        std::optional<std::size_t> closest;
        Fit closestFit = Fit::None;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (refused[i]) continue;
            const Fit fit = range.tag == "*" ? Fit::OtherRegion : fitOf(range.tag, offered[i]);
            // Strictly less keeps the earliest offered tag among equal fits, and a tag that does
            // not fit is never taken.
            if (fit < closestFit) closest = i, closestFit = fit;
        }
        if (closest) return *closest;
    }
    // Also the answer when each offered tag was refused, and for an empty list, where 0 is no
    // valid index.
    return 0;
}

}  // namespace share

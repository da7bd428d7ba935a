/*
 * Stores one placed shape and converts its colours between a list of numbers and the text kept in
 * the record.
 */
#include "smudge/canvas/model/business/ShapeSpec.h"

#include "smudge/storage/RecordFields.h"

#include <cstdio>
#include <sstream>

namespace smudge {

ShapeSpec::ShapeSpec(std::string qualifiedName, double scale, double x, double y)
    : qualifiedName(std::move(qualifiedName)), scale(scale), x(x), y(y) {}

void ShapeSpec::fields(RecordFields& f) {
    f.field("qualifiedName", qualifiedName);
    f.field("scale", scale);
    f.field("x", x);
    f.field("y", y);
    f.field("colors", colors);
}

void ShapeSpec::setColors(const std::vector<std::uint32_t>& list) {
    if (list.empty()) {
        colors.reset();
        return;
    }
    std::string text;
    // Room for six digits and the closing zero. The mask below drops the top byte, so 0xFF00A0FF
    // becomes "00A0FF" and never needs more.
    char hex[8];
    for (auto color : list) {
        std::snprintf(hex, sizeof hex, "%06X", unsigned(color & 0xFFFFFF));
        if (!text.empty()) text += ' ';
        text += hex;
    }
    colors = text;
}

std::vector<std::uint32_t> ShapeSpec::colorList() const {
    std::vector<std::uint32_t> list;
    if (!colors) return list;
    std::istringstream in(*colors);
    for (std::string word; in >> word;) {
        // One bad word discards the whole list, because skipping it would shift the later colours
        // to other petals. The check also keeps stoul from throwing.
        if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return {};
        list.push_back(std::uint32_t(std::stoul(word, nullptr, 16)));
    }
    return list;
}

}  // namespace smudge

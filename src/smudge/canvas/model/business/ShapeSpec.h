#pragma once

#include "smudge/storage/Record.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace smudge {

// One placed shape of a saved shape canvas: the content asset to create it from again, its
// uniform scale and its position in the shape layer.
class ShapeSpec final : public Record {
public:
    static constexpr double Unset = std::numeric_limits<double>::quiet_NaN();

    explicit ShapeSpec(std::string qualifiedName = {}, double scale = Unset, double x = Unset,
                       double y = Unset);

    void fields(RecordFields& fields) override;

    // The colours as colorList gives them back: 6-digit hexadecimal 0xRRGGBB values separated
    // by spaces; none for no colours.
    void setColors(const std::vector<std::uint32_t>& colors);
    // The stored colours; empty for none, and for a text that is not such a list.
    std::vector<std::uint32_t> colorList() const;

    std::string qualifiedName;
    double scale;
    double x;
    double y;
    // A flower's petal colours, in the order its layer colours the petals; absent in records
    // from before they were kept, whose flowers take new colours.
    std::optional<std::string> colors;
};

}  // namespace smudge

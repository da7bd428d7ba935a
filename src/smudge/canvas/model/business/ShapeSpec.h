#pragma once

#include "smudge/services/Record.h"

#include <limits>
#include <string>

namespace smudge {

// One placed shape of a saved shape canvas: the content asset to create it from again, its
// uniform scale and its position in the shape layer.
class ShapeSpec final : public Record {
public:
    static constexpr double Unset = std::numeric_limits<double>::quiet_NaN();

    explicit ShapeSpec(std::string qualifiedName = {}, double scale = Unset, double x = Unset,
                       double y = Unset);

    void fields(RecordFields& fields) override;

    std::string qualifiedName;
    double scale;
    double x;
    double y;
};

}  // namespace smudge

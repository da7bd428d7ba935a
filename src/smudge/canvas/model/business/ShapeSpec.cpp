#include "smudge/canvas/model/business/ShapeSpec.h"

#include "smudge/services/RecordFields.h"

namespace smudge {

ShapeSpec::ShapeSpec(std::string qualifiedName, double scale, double x, double y)
    : qualifiedName(std::move(qualifiedName)), scale(scale), x(x), y(y) {}

void ShapeSpec::fields(RecordFields& f) {
    f.field("qualifiedName", qualifiedName);
    f.field("scale", scale);
    f.field("x", x);
    f.field("y", y);
}

}  // namespace smudge

/*
 * Stores a canvas of placed shapes field by field, after the base's fields, and tells from the
 * shapes which screen reopens it.
 */
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"

#include "smudge/storage/RecordFields.h"

namespace smudge {

void ShapeCanvasSnapshot::fields(RecordFields& f) {
    Snapshot::fields(f);
    f.field("backgroundColor", backgroundColor);
    f.field("shapes", shapes);
    f.field("canvasWidth", canvasWidth);
    f.field("canvasHeight", canvasHeight);
    f.field("paintingScale", paintingScale);
    f.field("paintingX", paintingX);
    f.field("paintingY", paintingY);
}

std::string ShapeCanvasSnapshot::painterScreen() const {
    // One flower is enough, and null entries are skipped. Searching backwards from position 0
    // matches only at the start of the name; a picture without shapes falls to the Collage screen.
    for (const auto& shape : shapes)
        if (shape && shape->qualifiedName.rfind("BloomFlower", 0) == 0) return "BloomScreen";
    return "CollageScreen";
}

}  // namespace smudge

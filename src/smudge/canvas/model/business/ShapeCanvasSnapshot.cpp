#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"

#include "smudge/services/RecordFields.h"

namespace smudge {

void ShapeCanvasSnapshot::fields(RecordFields& f) {
    Snapshot::fields(f);
    f.field("backgroundColor", backgroundColor);
    f.field("shapes", shapes);
}

}  // namespace smudge

/*
 * Ties four saved-picture record classes to the alias strings they are stored under, in one
 * chained call on the given registry.
 */
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"

#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeSpec.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/RecordAliases.h"

namespace smudge {

void registerSnapshotRecordAliases(RecordAliases& aliases) {
    // These strings are part of the stored data: if one changed, entries already saved under the
    // old text would no longer find their class.
    aliases.registerClassAlias<ShapeSpec>("smudge.canvas.model.business.ShapeSpec")
        .registerClassAlias<ShapeCanvasSnapshot>("smudge.canvas.model.business.ShapeCanvasSnapshot")
        .registerClassAlias<DrawingCanvasSnapshot>("smudge.canvas.model.business.DrawingCanvasSnapshot")
        .registerClassAlias<SnapshotSummary>("smudge.canvas.model.business.SnapshotSummary");
}

}  // namespace smudge

#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"

#include "smudge/Constants.h"
#include "smudge/services/RecordFields.h"

namespace smudge {

void DrawingCanvasSnapshot::fields(RecordFields& f) {
    Snapshot::fields(f);
    f.field("backgroundBitmapDataFile", backgroundBitmapDataFile);
    f.field("drawingBitmapDataFile", drawingBitmapDataFile);
}

void DrawingCanvasSnapshot::dispose() {
    Snapshot::dispose();
    if (backgroundBitmapDataFile) deleteFile(Constants::ContentFolder, *backgroundBitmapDataFile);
    if (drawingBitmapDataFile) deleteFile(Constants::ContentFolder, *drawingBitmapDataFile);
}

}  // namespace smudge

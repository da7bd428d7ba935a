/*
 * Adds the bitmap painting's own fields and pixel files to those of its base record, and tells
 * which screen reopens it.
 */
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"

#include "smudge/Constants.h"
#include "smudge/storage/RecordFields.h"

namespace smudge {

void DrawingCanvasSnapshot::fields(RecordFields& f) {
    Snapshot::fields(f);
    f.field("backgroundBitmapDataFile", backgroundBitmapDataFile);
    f.field("drawingBitmapDataFile", drawingBitmapDataFile);
    f.field("screen", screen);
}

// The base's dispose deletes whatever this returns, so a file left out here would stay behind when
// the picture is deleted.
std::vector<Snapshot::File> DrawingCanvasSnapshot::files() const {
    auto all = Snapshot::files();
    if (backgroundBitmapDataFile) all.push_back({Constants::ContentFolder, *backgroundBitmapDataFile});
    if (drawingBitmapDataFile) all.push_back({Constants::ContentFolder, *drawingBitmapDataFile});
    return all;
}

// An empty screen name counts as a missing one.
std::string DrawingCanvasSnapshot::painterScreen() const {
    if (screen && !screen->empty()) return *screen;
    return backgroundBitmapDataFile ? "PosterScreen" : "SplatterScreen";
}

}  // namespace smudge

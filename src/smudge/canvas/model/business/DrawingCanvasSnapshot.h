#pragma once

#include "smudge/canvas/model/business/Snapshot.h"

#include <optional>
#include <string>

namespace smudge {

// A saved canvas painted into bitmaps (the Splatter and Poster modes). Both bitmaps are raw
// pixel files in the content folder, of the canvas's default size.
class DrawingCanvasSnapshot final : public Snapshot {
public:
    DrawingCanvasSnapshot() = default;

    void fields(RecordFields& fields) override;
    // The base's files, then the background and the drawing files when set.
    std::vector<File> files() const override;
    // The screen the record names; for a record from before it did, "PosterScreen" for a
    // picture over a photo, else "SplatterScreen".
    std::string painterScreen() const override;

    std::optional<std::string> backgroundBitmapDataFile;  // the Poster photo; none without one
    std::optional<std::string> drawingBitmapDataFile;     // the painted strokes; none without any
    // The registered name of the painter screen that made it; records from before it was kept
    // lack it, and several painters draw into bitmaps.
    std::optional<std::string> screen;
};

}  // namespace smudge

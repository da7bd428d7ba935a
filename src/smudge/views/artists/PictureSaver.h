#pragma once

#include "smudge/utils/WriteOutcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace smudge {

class Canvas;
class ITrackerService;

// The saving step of a painter screen's save flow: stores the picture as a new gallery entry and,
// once it is there, forgets the picture's steps forward, reports the save to the trackers and plays
// its sound; a save that fails is logged and reported as a non-fatal problem instead.
class PictureSaver final {
public:
    static constexpr const char* SaveSound = "saveCanvas";

    // `screenName`: the registered name of the painter screen, stored with every picture so that
    // the gallery reopens it there. Registers the save sound.
    PictureSaver(std::string screenName, std::shared_ptr<ITrackerService> tracker);

    // `done` runs once on the UI thread when the save has ended, possibly after the saver and the
    // canvas are gone; at once for a clean picture, which has nothing to save (nothing is stored,
    // tracked or played). The picture stays dirty either way: leaving it asks again.
    // Returns the id the picture is stored under once written; none for a clean picture.
    std::optional<std::string> save(Canvas& canvas, const std::string& name,
                                    std::function<void(const WriteOutcome&)> done) const;

private:
    std::string screenName_;
    std::shared_ptr<ITrackerService> tracker_;
};

}  // namespace smudge

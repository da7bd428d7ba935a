#pragma once

#include <memory>

namespace display {
class MovieClip;
}

namespace smudge {

class ClipUtil final {
public:
    ClipUtil() = delete;

    // A fresh instance of the clip's asset class, from the asset library of the locator, standing
    // as the source stands: transform, colour transform, filters, bitmap caching and opaque
    // background.
    static std::shared_ptr<display::MovieClip> duplicate(const display::MovieClip& source);
};

}  // namespace smudge

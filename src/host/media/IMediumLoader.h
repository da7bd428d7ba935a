#pragma once

#include "host/media/Medium.h"
#include "signals/Signal.h"

#include <memory>

namespace display {
class BitmapData;
}

namespace host {

// Turns one medium into a bitmap, whether the medium is there at once or arrives later. It
// reports on the UI thread either the picture or an input/output error, never both.
class IMediumLoader {
public:
    virtual ~IMediumLoader() = default;

    virtual void load(std::shared_ptr<Medium> medium) = 0;

    signals::Signal<std::shared_ptr<display::BitmapData>> onComplete;
    signals::Signal<> onIoError;
};

}  // namespace host

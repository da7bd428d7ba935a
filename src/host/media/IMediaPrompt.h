#pragma once

#include "host/media/MediaTypes.h"
#include "host/media/Medium.h"
#include "signals/Signal.h"

#include <memory>

namespace host {

// A screen of the system that hands back one picture: the system camera, taking a still, or the
// photo-library picker, browsing for an image. It reports exactly one outcome. Destroying it
// closes whatever it still shows.
class IMediaPrompt {
public:
    virtual ~IMediaPrompt() = default;

    virtual void open() = 0;

    signals::Signal<std::shared_ptr<Medium>> onMedium;
    signals::Signal<> onCancelled;
    signals::Signal<const MediaErrorEvent&> onError;
};

}  // namespace host

#pragma once

#include "kestrel/IDisposable.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <memory>

namespace display {
class MovieClip;
}

namespace smudge {

// A tick box on a two-frame clip: frame 1 not ticked, frame 2 ticked. Each tap flips it.
class TimelineCheckBox final : public kestrel::IDisposable {
public:
    explicit TimelineCheckBox(std::shared_ptr<display::MovieClip> clip, bool selected = false);

    bool selected() const { return selected_; }
    signals::Signal<bool> selectionChanged;  // the new state, after every tap

    void dispose() override;

private:
    void show();

    std::shared_ptr<display::MovieClip> clip_;
    std::unique_ptr<display::PointerBinding> tap_;
    bool selected_;
};

}  // namespace smudge

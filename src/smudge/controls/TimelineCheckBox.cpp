/*
 * Shows a tick state on a clip and flips it on a tap, moving the clip's frame before telling the
 * listeners.
 */
#include "smudge/controls/TimelineCheckBox.h"

#include "display/MovieClip.h"

namespace smudge {

TimelineCheckBox::TimelineCheckBox(std::shared_ptr<display::MovieClip> clip, bool selected)
    : clip_(std::move(clip)), selected_(selected) {
    // Without a clip the box only keeps its initial state: nothing is drawn and no tap is bound.
    if (!clip_) return;
    show();
    tap_ = std::make_unique<display::PointerBinding>(*clip_, display::EventType::Click,
                                                     [this](display::PointerEvent&) {
                                                         selected_ = !selected_;
                                                         show();
                                                         selectionChanged.dispatch(selected_);
                                                     });
}

void TimelineCheckBox::show() { clip_->gotoAndStop(selected_ ? 2 : 1); }

void TimelineCheckBox::dispose() {
    selectionChanged.unsubscribeAll();
    // The binding was made on the clip, so it goes before the clip is released.
    tap_.reset();
    clip_.reset();
}

}  // namespace smudge

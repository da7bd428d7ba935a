/*
 * Puts a panel on the dialog layer over a shared background and takes it off again when its
 * onClose fires. present places and records the dialog and subscribes to that signal; a tap
 * outside and dismissTopmost merely dispatch it, so they and the panel's own buttons end in close.
 * open_ holds the dialogs in order of presentation, and current_ is the one a tap outside closes.
 * disposeAll goes round the signal and removes the panels directly.
 */
#include "kestrel/dialogs/KestrelDialogService.h"

#include "kestrel/Device.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/utils/ListUtil.h"
#include "motion/Juggler.h"

#include <stdexcept>

namespace kestrel {

KestrelDialogService::KestrelDialogService(std::shared_ptr<display::DisplayObjectContainer> layer)
    : layer_(std::move(layer)) {}

void KestrelDialogService::setContainerVisible(bool visible) { layer_->setVisible(visible); }

void KestrelDialogService::present(const std::shared_ptr<IDialog>& dialog, std::uint32_t backgroundColor,
                                   double backgroundAlpha, bool animated, double heightPercent,
                                   bool closeOnTapOutside) {
    auto panel = std::dynamic_pointer_cast<Dialog>(dialog);
    if (!panel || !panel->view()) throw std::invalid_argument("Only a Dialog with its view can be presented");
    auto view = panel->view();
    current_ = dialog;

    const display::Rect& screen = Device::deviceSize();
    if (!background_) {
        background_ = std::make_shared<display::FitArea>(screen);
        layer_->addChildAt(background_, 0);
    }
    // Takes every tap that misses the panels, so the screens beneath get none.
    background_->setFillColor(backgroundColor);
    background_->setAlpha(backgroundAlpha);
    background_->setVisible(true);

    layer_->addChild(view);
    // The default 0.36 stays 0.36 on a tablet and becomes 0.46 on a phone.
    const double fraction = Device::isTablet() ? heightPercent : heightPercent + 0.1;
    auto place = display::FitArea::place(view->localBounds(), screen, display::ScaleMode::ProportionalInside,
                                         display::HorizontalAlign::Center, display::VerticalAlign::Middle,
                                         Device::heightPercentToPixels(fraction));
    view->setScaleX(place.scaleX);
    view->setScaleY(place.scaleY);
    view->setPosition(place.x, place.y);

    open_.push_back(dialog);
    // Weak references keep the dialog's own signal from holding the dialog alive. weak_from_this
    // needs a service owned by a shared_ptr: otherwise lock gives null and the panel is not taken
    // off.
    std::weak_ptr<KestrelDialogService> self = weak_from_this();
    std::weak_ptr<IDialog> closing = dialog;
    std::weak_ptr<display::DisplayObject> shownView = view;
    dialog->onClose().subscribeOnce([self, closing, shownView] {
        auto service = self.lock();
        auto closed = closing.lock();
        auto closedView = shownView.lock();
        if (service && closed && closedView) service->close(closed, *closedView);
    });

    if (animated) {
        view->setCacheAsBitmap(true);
        // The tween runs from these values to the ones set above, so the panel must be placed
        // first: it rises 50 units while fading in.
        motion::Juggler::main().from(view, 0.25,
                                     motion::TweenVars()
                                         .alpha(0)
                                         .y(view->y() + 50)
                                         .ease(motion::Ease::quartOut)
                                         .onComplete([raw = view.get()] { raw->setCacheAsBitmap(false); }));
    }
    if (closeOnTapOutside) listenToTapsOutside();
}

void KestrelDialogService::close(const std::shared_ptr<IDialog>& dialog, display::DisplayObject& view) {
    if (view.parent() == layer_.get()) layer_->removeChild(view);
    // The background sits at index 0, so being the only child left means no panel remains to dim
    // for.
    if (layer_->numChildren() == 1 && layer_->getChildAt(0) == background_) background_->setVisible(false);
    // An older dialog that closes leaves current_ and the tap listener to the newer one.
    if (dialog == current_) {
        stopListeningToTapsOutside();
        current_.reset();
    }
    ListUtil::tryRemoveItem(open_, dialog);
    // Disposed once this close has reached everyone who listens to it: disposing now would drop
    // the subscribers still waiting in this very dispatch.
    if (auto disposable = std::dynamic_pointer_cast<IDisposable>(dialog))
        motion::Juggler::main().delayedCall(0, [disposable] { disposable->dispose(); });
}

bool KestrelDialogService::dismissTopmost() {
    if (open_.empty() || !layer_->visible()) return false;
    // The copy keeps the dialog alive while close takes it out of open_ during the dispatch.
    auto topmost = open_.back();
    topmost->onClose().dispatch();
    return true;
}

void KestrelDialogService::disposeAll() {
    stopListeningToTapsOutside();
    current_.reset();
    // Taken out first, so that code run by a dispose finds open_ empty. The newest goes first, and
    // without an onClose dispatch close does not run for these.
    auto open = std::move(open_);
    open_.clear();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        auto panel = std::dynamic_pointer_cast<Dialog>(*it);
        if (auto view = panel ? panel->view() : nullptr; view && view->parent() == layer_.get())
            layer_->removeChild(*view);
        if (auto disposable = std::dynamic_pointer_cast<IDisposable>(*it)) disposable->dispose();
    }
    if (background_) background_->setVisible(false);
}

void KestrelDialogService::listenToTapsOutside() {
    if (tapOutside_ != 0) return;
    std::weak_ptr<KestrelDialogService> self = weak_from_this();
    tapOutside_ = layer_->addEventListener(display::EventType::Click, [self](display::Event& event) {
        auto service = self.lock();
        if (!service) return;
        // Clicks inside a panel can reach this layer listener too; those aimed at the layer itself
        // or the background count as outside.
        if (event.target() != service->layer_.get() && event.target() != service->background_.get()) return;
        if (auto dialog = service->current_) dialog->onClose().dispatch();
    });
}

void KestrelDialogService::stopListeningToTapsOutside() {
    if (tapOutside_ == 0) return;
    layer_->removeEventListener(tapOutside_);
    tapOutside_ = 0;
}

}  // namespace kestrel

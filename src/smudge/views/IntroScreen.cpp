#include "smudge/views/IntroScreen.h"

#include "assets/Library.h"
#include "display/FitArea.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/utils/Log.h"
#include "motion/Juggler.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/views/HomeScreen.h"

namespace smudge {
namespace {

constexpr int FirstFrame = 2;  // frame 1 is the clip's resting frame
// A debug build skips most of the animation: developers see it at every start.
constexpr int DebugFirstFrame = 100;
constexpr double HideSeconds = 0.6;

}  // namespace

void IntroScreen::create() {
    ViewScreen::create();
    _historyEnabled = false;
    clip_ = GetService<assets::Library>()->createClip("IntroOrvane");
    clip_->stop();
    addChild(clip_);
    // Covers the whole device, overflowing it on one axis rather than leaving bars.
    const auto& device = kestrel::Device::deviceSize();
    auto place = display::FitArea::place(clip_->localBounds(), {0, 0, device.width, device.height},
                                         display::ScaleMode::ProportionalOutside,
                                         display::HorizontalAlign::Center, display::VerticalAlign::Middle);
    clip_->setScaleX(place.scaleX);
    clip_->setScaleY(place.scaleY);
    clip_->setPosition(place.x, place.y);
    left_ = false;
}

void IntroScreen::show(const std::string& action) {
    log("show:", action);
    clip_->gotoAndPlay(host::DeviceFacts::current().debugBuild ? DebugFirstFrame : FirstFrame);
    stopChecking();
    stage_ = kestrel::Device::stage();
    if (stage_) {
        std::weak_ptr<display::DisplayObject> self = weak_from_this();
        frameCheck_ = stage_->enterFrame.subscribe([self, this] {
            if (auto alive = self.lock()) checkEnd();
        });
        // A finger lifted from the animation, or from between its shapes, where nothing but the
        // stage is; one lifted from a dialog over the intro is the dialog's.
        skipTap_ = stage_->stagePointerUp.subscribe([self, this](display::Point at) {
            if (!self.lock() || !stage_) return;
            const display::DisplayObject* under = stage_->objectUnderPoint(at);
            if (under == stage_ || contains(*under)) leave();
        });
    }
    shown().dispatch();
}

void IntroScreen::checkEnd() {
    if (!clip_ || clip_->currentLabel() != EndLabel) return;
    leave();
}

void IntroScreen::leave() {
    if (left_) return;
    left_ = true;
    stopChecking();
    ActionSounds::play(ActionSounds::IntroEnd);
    navigator()->pushWithTransitionAction<HomeScreen>(FromIntroAction);
}

void IntroScreen::stopChecking() {
    if (stage_ && frameCheck_) stage_->enterFrame.unsubscribe(frameCheck_);
    if (stage_ && skipTap_) stage_->stagePointerUp.unsubscribe(skipTap_);
    frameCheck_ = 0;
    skipTap_ = 0;
    stage_ = nullptr;
}

void IntroScreen::hide(const std::string& action) {
    log("hide:", action);
    clip_->setCacheAsBitmap(true);
    // A raw pointer is enough, as dispose() kills the tween before it releases the clip.
    auto* clip = clip_.get();
    motion::Juggler::main().to(
        clip_, HideSeconds,
        motion::TweenVars().x(-clip_->width()).ease(motion::Ease::backIn).onComplete([this, clip] {
            clip->setCacheAsBitmap(false);
            hidden().dispatch();
        }));
}

void IntroScreen::dispose() {
    stopChecking();
    // Its tween would announce a screen that is gone.
    if (clip_) motion::Juggler::main().killTweensOf(clip_.get());
    ViewScreen::dispose();
    clip_.reset();
}

}  // namespace smudge

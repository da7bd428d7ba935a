#pragma once

#include "display/MovieClip.h"
#include "kestrel/navigation/ViewScreen.h"
#include "signals/Signal.h"

#include <memory>
#include <string>

namespace display {
class Stage;
}

namespace smudge {

// The first screen of every start: the studio's intro animation, played once over the whole
// device, then the home screen; a tap skips to the home screen at once. It keeps no history, so
// the home screen becomes the root.
class IntroScreen final : public kestrel::ViewScreen {
public:
    // Where the animation ends; the home screen follows.
    static constexpr const char* EndLabel = "end_intro";
    // The entrance the home screen makes after the intro.
    static constexpr const char* FromIntroAction = "fromIntro";

    std::string trackingName() const override { return "Intro"; }

    void create() override;
    // Plays the animation; the screen counts as shown at once.
    void show(const std::string& action) override;
    // Throws the animation out to the left.
    void hide(const std::string& action) override;
    void dispose() override;

private:
    void checkEnd();
    void stopChecking();
    // To the home screen, once, with the intro's closing sound.
    void leave();

    std::shared_ptr<display::MovieClip> clip_;
    display::Stage* stage_ = nullptr;  // whose frames are checked; the host owns it for the run
    signals::SubscriptionId frameCheck_ = 0;
    signals::SubscriptionId skipTap_ = 0;  // on the stage, while the animation plays
    bool left_ = false;
};

}  // namespace smudge

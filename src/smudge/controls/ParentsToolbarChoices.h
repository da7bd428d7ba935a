#pragma once

#include <functional>
#include <memory>
#include <string>

namespace assets {
class Library;
}
namespace kestrel {
class INavigationToolbar;
}

namespace smudge {

class SoundSetting;

// What a parent chooses from the parents' page toolbar: the sound switch (music and effects
// together, remembered between runs) and the way out of the full-screen app, which the page
// guards.
class ParentsToolbarChoices {
public:
    static constexpr const char* SoundItem = "sound";
    static constexpr const char* QuitItem = "quit";

    // `quit` runs on each tap of the quit button.
    ParentsToolbarChoices(std::shared_ptr<SoundSetting> sound, std::function<void()> quit);

    // Puts the switch and the quit button at the left of the toolbar.
    void addTo(kestrel::INavigationToolbar& toolbar, assets::Library& library);
    // Puts them there afresh, with their words in the language spoken now.
    void renew(kestrel::INavigationToolbar& toolbar, assets::Library& library);
    // Acts on a toolbar item of its own and says so; other items are the page's.
    bool handle(const std::string& itemId, kestrel::INavigationToolbar& toolbar);

private:
    void showSound(kestrel::INavigationToolbar& toolbar) const;

    std::shared_ptr<SoundSetting> sound_;
    std::function<void()> quit_;
};

}  // namespace smudge

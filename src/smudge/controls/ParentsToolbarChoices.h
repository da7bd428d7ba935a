#pragma once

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
// together, remembered between runs) and the way out of the full-screen app.
class ParentsToolbarChoices {
public:
    static constexpr const char* SoundItem = "sound";
    static constexpr const char* QuitItem = "quit";

    explicit ParentsToolbarChoices(std::shared_ptr<SoundSetting> sound);

    // Puts the switch and the quit button at the left of the toolbar.
    void addTo(kestrel::INavigationToolbar& toolbar, assets::Library& library);
    // Acts on a toolbar item of its own and says so; other items are the page's.
    bool handle(const std::string& itemId, kestrel::INavigationToolbar& toolbar);

private:
    void showSound(kestrel::INavigationToolbar& toolbar) const;

    std::shared_ptr<SoundSetting> sound_;
};

}  // namespace smudge

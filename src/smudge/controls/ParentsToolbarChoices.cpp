/*
 * Adds a quit and a sound button to a navigation toolbar and acts on their taps. The sound state
 * lives in SoundSetting alone: addTo and a sound tap both end in showSound, which reads it to
 * choose the button's frame.
 */
#include "smudge/controls/ParentsToolbarChoices.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/services/SoundSetting.h"

#include <stdexcept>

namespace smudge {

ParentsToolbarChoices::ParentsToolbarChoices(std::shared_ptr<SoundSetting> sound, std::function<void()> quit)
    : sound_(std::move(sound)), quit_(std::move(quit)) {
    // Later calls use both members unchecked, so a missing one is refused at once.
    if (!sound_) throw std::invalid_argument("The parents' choices need the sound setting");
    if (!quit_) throw std::invalid_argument("The parents' choices need a way to quit");
}

void ParentsToolbarChoices::addTo(kestrel::INavigationToolbar& toolbar, assets::Library& library) {
    toolbar.addToLeft(library.create("QuitButton"), QuitItem);
    toolbar.addToLeft(library.create("SoundSwitchButton"), SoundItem);
    showSound(toolbar);
}

void ParentsToolbarChoices::renew(kestrel::INavigationToolbar& toolbar, assets::Library& library) {
    // The old pair goes first, or the toolbar would be given two items under each id.
    toolbar.removeItem(QuitItem);
    toolbar.removeItem(SoundItem);
    addTo(toolbar, library);
}

bool ParentsToolbarChoices::handle(const std::string& itemId, kestrel::INavigationToolbar& toolbar) {
    if (itemId == QuitItem) {
        quit_();
        return true;
    }
    if (itemId == SoundItem) {
        sound_->setEnabled(!sound_->enabled());
        showSound(toolbar);
        return true;
    }
    return false;
}

void ParentsToolbarChoices::showSound(kestrel::INavigationToolbar& toolbar) const {
    // An item that is missing or not a movie clip is left alone.
    if (auto button = std::dynamic_pointer_cast<display::MovieClip>(toolbar.getItem(SoundItem)))
        button->gotoAndStop(sound_->enabled() ? "on" : "off");
}

}  // namespace smudge

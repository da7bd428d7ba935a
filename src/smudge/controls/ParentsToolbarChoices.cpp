/*
 * Adds two buttons to a toolbar and acts on their item ids. The sound setting holds the state, and
 * the switch's frame is redrawn from it after each change made here.
 */
#include "smudge/controls/ParentsToolbarChoices.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "host/AppExit.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/services/SoundSetting.h"

#include <stdexcept>

namespace smudge {

ParentsToolbarChoices::ParentsToolbarChoices(std::shared_ptr<SoundSetting> sound) : sound_(std::move(sound)) {
    if (!sound_) throw std::invalid_argument("The parents' choices need the sound setting");
}

void ParentsToolbarChoices::addTo(kestrel::INavigationToolbar& toolbar, assets::Library& library) {
    toolbar.addToLeft(library.create("QuitButton"), QuitItem);
    toolbar.addToLeft(library.create("SoundSwitchButton"), SoundItem);
    // Must follow the adding, since showSound looks the button up in the toolbar by its id.
    showSound(toolbar);
}

bool ParentsToolbarChoices::handle(const std::string& itemId, kestrel::INavigationToolbar& toolbar) {
    if (itemId == QuitItem) {
        host::AppExit::request();
        return true;
    }
    if (itemId == SoundItem) {
        sound_->setEnabled(!sound_->enabled());
        showSound(toolbar);
        return true;
    }
    // False leaves the item to the caller.
    return false;
}

void ParentsToolbarChoices::showSound(kestrel::INavigationToolbar& toolbar) const {
    if (auto button = std::dynamic_pointer_cast<display::MovieClip>(toolbar.getItem(SoundItem)))
        button->gotoAndStop(sound_->enabled() ? "on" : "off");
}

}  // namespace smudge

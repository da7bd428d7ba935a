/*
 * Maps each action key to a sound class and registers it with the shared SoundManager on first
 * need. Both play and loop pass through the same registration as registerAll, so they work whether
 * or not start-up has run it, and a key missing from the table never reaches playSound.
 */
#include "smudge/controls/ActionSounds.h"

#include "kestrel/media/SoundManager.h"

#include <array>
#include <utility>

namespace smudge {
namespace {

// As many repeats as the home music: a finger never holds that long.
constexpr int EndlessLoops = 100000;

using Entry = std::pair<const char*, const char*>;  // key, sound class
// A key needs a row here to be heard: registration, play and loop all search this table.
constexpr std::array<Entry, 16> Sounds = {{
    {ActionSounds::StepBack, "StepBackSound"},
    {ActionSounds::StepForward, "StepForwardSound"},
    {ActionSounds::NewPicture, "NewPictureSound"},
    {ActionSounds::CameraSwitch, "CameraSwitchSound"},
    {ActionSounds::Home, "HomeSound"},
    {ActionSounds::Close, "CloseSound"},
    {ActionSounds::GalleryOpen, "GalleryOpenSound"},
    {ActionSounds::PictureTap, "PictureTapSound"},
    {ActionSounds::IntroEnd, "IntroEndSound"},
    {ActionSounds::Plant, "BloomPlantSound"},
    {ActionSounds::Grow, "BloomGrowSound"},
    {ActionSounds::Drip, "SplatterDripSound"},
    {ActionSounds::PosterBrush, "PosterBrushSound"},
    {ActionSounds::DropSmall, "SplatterDropSmallSound"},
    {ActionSounds::DropMedium, "SplatterDropMediumSound"},
    {ActionSounds::DropLarge, "SplatterDropLargeSound"},
}};

bool isDrop(const std::string& key) {
    return key == ActionSounds::DropSmall || key == ActionSounds::DropMedium ||
           key == ActionSounds::DropLarge;
}

// Registers the key's sound unless it is there already; false for a key of no sound here.
bool registered(const std::string& key) {
    auto& sounds = kestrel::SoundManager::Instance();
    for (const auto& [name, soundClass] : Sounds) {
        if (key != name) continue;
        // Keeps repeated calls cheap: play and loop come here each time, but a sound is added only
        // once.
        if (sounds.getSoundObject(key)) return true;
        sounds.addLibrarySound(soundClass, key);
        if (isDrop(key)) {
            sounds.AddSoundToGroup(key, ActionSounds::DropsGroup);
            // Set again with each of the three drops, so the limit holds whichever of them is
            // registered first.
            sounds.setVoiceLimit(ActionSounds::DropsGroup, ActionSounds::DropVoices);
        }
        return true;
    }
    return false;
}

}  // namespace

void ActionSounds::registerAll() {
    for (const auto& entry : Sounds) registered(entry.first);
}

bool ActionSounds::play(const std::string& key, double volume, double pitch) {
    // The 0, 0 are the start and the repeats: one pass from the beginning. A known key still gives
    // false when playSound does.
    return registered(key) && kestrel::SoundManager::Instance().playSound(key, volume, 0, 0, false, pitch);
}

bool ActionSounds::loop(const std::string& key, double volume, double repeatFromMs) {
    return registered(key) &&
           kestrel::SoundManager::Instance().playSound(key, volume, repeatFromMs, EndlessLoops);
}

}  // namespace smudge

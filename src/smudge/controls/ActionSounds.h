#pragma once

#include <string>

namespace smudge {

// The sounds that answer a child's actions across the screens and painter modes, by key. Start-up
// registers them all, so that none is decoded in the middle of a frame; a key played before that
// (a screen built alone) is registered then.
class ActionSounds final {
public:
    ActionSounds() = delete;

    static constexpr const char* StepBack = "stepBack";
    static constexpr const char* StepForward = "stepForward";
    static constexpr const char* NewPicture = "newPicture";
    static constexpr const char* CameraSwitch = "cameraSwitch";
    static constexpr const char* Home = "home";
    static constexpr const char* Close = "close";
    static constexpr const char* GalleryOpen = "galleryOpen";
    static constexpr const char* PictureTap = "pictureTap";
    static constexpr const char* IntroEnd = "introEnd";
    static constexpr const char* Plant = "plant";
    static constexpr const char* Grow = "grow";
    static constexpr const char* Drip = "drip";
    static constexpr const char* PosterBrush = "posterBrush";
    static constexpr const char* DropSmall = "dropSmall";
    static constexpr const char* DropMedium = "dropMedium";
    static constexpr const char* DropLarge = "dropLarge";

    // The group of the three drop sounds, heard at most DropVoices at a time.
    static constexpr const char* DropsGroup = "drops";
    static constexpr int DropVoices = 3;

    static void registerAll();
    // Plays the key's sound once; false for a key that is none of these.
    static bool play(const std::string& key, double volume = 1, double pitch = 1);
    // Plays the key's sound over and over from `startMs` until it is finished.
    static bool loop(const std::string& key, double volume, double repeatFromMs = 0);
};

}  // namespace smudge

#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class Sound;
class SoundChannel;
}  // namespace host

namespace motion {
class Tween;
}

namespace kestrel {

// One registered sound and where its playback stands.
struct SoundRecord {
    std::string name;
    std::string soundClass;  // the library class it was made from, else the key
    std::shared_ptr<const host::Sound> sound;
    // The newest playback; volume changes and stops act on it. Idle until the first play.
    std::shared_ptr<host::SoundChannel> channel;
    double position = 0;       // ms; where a stopped or paused sound resumes
    bool paused = true;        // until the first play, and after each stop or pause
    double volume = 1;         // the sound's own volume, given back on unmute
    double startTime = 0;      // ms, given with the last play
    std::int32_t loops = 0;    // repetitions given with the last play
    bool pausedByAll = false;  // stopped or paused by a stop-all or pause-all
    // The running fade; a newer fade takes over from it, and then it never applies its target.
    std::weak_ptr<motion::Tween> fade;
};

}  // namespace kestrel

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace host {
class SoundChannel;
}

namespace kestrel {

// Keys that are switched on and off together, and may share a cap on their playbacks.
struct SoundGroup {
    bool on = true;
    std::vector<std::string> soundNames;
    std::size_t voiceLimit = 0;  // playbacks of its keys heard at once; 0: no cap
    std::vector<std::shared_ptr<host::SoundChannel>> voices;  // oldest first, while capped
};

}  // namespace kestrel

#pragma once

#include <string>
#include <vector>

namespace kestrel {

// Keys that are switched on and off together.
struct SoundGroup {
    bool on = true;
    std::vector<std::string> soundNames;
};

}  // namespace kestrel

#pragma once

#include <string>

namespace kestrel {

// Where the sound classes of the asset library (`HomeMusic`, `Tool01Sound`, ...) keep their files.
class ISoundLibrary {
public:
    virtual ~ISoundLibrary() = default;
    // The path of the class's sound file; empty when the library has no such sound.
    virtual std::string soundFile(const std::string& soundClass) const = 0;
};

}  // namespace kestrel

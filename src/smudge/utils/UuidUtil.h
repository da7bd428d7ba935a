#pragma once

#include <string>

namespace smudge {

class UuidUtil final {
public:
    // A new random (version 4) UUID in its usual lower-case text form,
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx": safe in a file name and as a storage key.
    static std::string create();
};

}  // namespace smudge

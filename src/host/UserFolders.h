#pragma once

#include <string>

namespace host {

// The folders the desktop keeps for the user's own files (XDG user directories).
class UserFolders {
public:
    // The user's Pictures folder ($XDG_PICTURES_DIR, by default ~/Pictures or its translation).
    static std::string pictures();
};

}  // namespace host

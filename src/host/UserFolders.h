#pragma once

#include <string>

namespace host {

// The folders the desktop keeps for the user's own files (XDG user directories).
class UserFolders {
public:
    // The user's Pictures folder ($XDG_PICTURES_DIR, by default ~/Pictures or its translation),
    // unless the run keeps its pictures elsewhere.
    static std::string pictures();
    // A run that must leave the user's own folders alone (a headless script without a data folder)
    // keeps the pictures it saves for adults in `folder` instead.
    static void keepPicturesIn(std::string folder);
};

}  // namespace host

/*
 * Picks the pictures folder: one set for the run wins over the desktop's.
 */
#include "host/UserFolders.h"

#include <QStandardPaths>

#include <optional>

namespace host {
namespace {

std::optional<std::string>& keptPictures() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

std::string UserFolders::pictures() {
    // Asks whether a folder was set, not what it holds: an empty string still wins.
    if (keptPictures()) return *keptPictures();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}

void UserFolders::keepPicturesIn(std::string folder) { keptPictures() = std::move(folder); }

}  // namespace host

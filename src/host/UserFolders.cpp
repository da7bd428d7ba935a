/*
 * Looks the folder up through Qt; empty when Qt finds none.
 */
#include "host/UserFolders.h"

#include <QStandardPaths>

namespace host {

std::string UserFolders::pictures() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}

}  // namespace host

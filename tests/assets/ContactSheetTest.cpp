// The contact sheet shows every display class of the library and survives classes that break.
#include "assets/ContactSheet.h"
#include "assets/Library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QImage>
#include <QTemporaryDir>

namespace {

// Both directions are checked: a sound must have no view, and a class of another kind must have at
// least one. The set merges repeated class names, so a class may give several views.
TEST(ContactSheet, ShowsEveryDisplayClassOfTheApp) {
    assets::Library library(std::string(SMUDGE_SOURCE_DIR) + "/assets");
    std::set<std::string> shown;
    for (const auto& view : assets::contactSheetViews(library)) shown.insert(view.className);
    for (const auto& name : library.classNames()) {
        if (library.kind(name) == assets::AssetKind::Sound)
            EXPECT_FALSE(shown.count(name)) << name << " is a sound: it is listed, not drawn";
        else
            EXPECT_TRUE(shown.count(name)) << name;
    }

    QTemporaryDir dir;
    const std::string path = dir.filePath("sheet.png").toStdString();
    ASSERT_TRUE(assets::renderContactSheet(library, path));
    QImage sheet(QString::fromStdString(path));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(sheet.height(), sheet.width()) << "one cell per view, eight to a row";
}

// Orphan names a child class that the manifest does not define, so it cannot be built. It must
// still come back as one view, and the sheet must still be written.
TEST(ContactSheet, AClassThatCannotBeBuiltGetsItsOwnCell) {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("library.json").toStdString())
        << R"({"classes": {"Orphan": {"kind": "clip", "children": [{"class": "Missing"}]}}})";
    assets::Library library(dir.path().toStdString());
    const auto views = assets::contactSheetViews(library);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].className, "Orphan");
    EXPECT_TRUE(assets::renderContactSheet(library, dir.filePath("sheet.png").toStdString()));
    // The folder does not exist, so the image cannot be saved. The failure comes back as false,
    // not as an exception.
    EXPECT_FALSE(assets::renderContactSheet(library, dir.filePath("no/such/folder/sheet.png").toStdString()));
}

}  // namespace

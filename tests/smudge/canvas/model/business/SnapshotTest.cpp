/*
 * Checks the records kept for saved pictures: the identity they get, the files they delete and the
 * lists they store as text. The disposal tests fill the storage directory with tiny files, dispose
 * of a record and compare the set of names that remain, so a file deleted wrongly shows up just as
 * one left behind does. The tests of colours and shared pages touch no files; they write a list,
 * look at its text, then feed in damaged text to see what reads back.
 */
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/utils/StorageDirFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace smudge {
namespace {

class SnapshotTest : public testing::StorageDirFixture {
protected:
    // Every file below the storage directory, as "folder/name".
    std::set<std::string> files() const {
        // A set makes the comparison independent of the order in which directories are walked.
        // Directories themselves are not listed, so empty folders left after a disposal do not
        // count.
        std::set<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
            if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), dir_).string());
        }
        return out;
    }

    void touch(const std::string& relative) { writeFile(dir_ / relative, {1}); }
};

TEST_F(SnapshotTest, InitGivesEveryRecordANewIdAndTheCurrentDate) {
    ShapeCanvasSnapshot first;
    DrawingCanvasSnapshot second;
    first.init();
    second.init();
    EXPECT_EQ(first.id.size(), 36u);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.date.size(), 14u);
    // The id is copied because init() overwrites it: a record initialised twice must not keep its
    // first id.
    std::string id = first.id;
    first.init();
    EXPECT_NE(first.id, id);
}

TEST_F(SnapshotTest, DisposeDeletesExactlyTheRecordsOwnFiles) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Snapshot>()> make;
        // These names serve twice: the loop creates the files, then expects exactly them to be
        // gone.
        std::set<std::string> deleted;
    };
    const Case cases[] = {
        {"shape canvas",
         [] {
             auto s = std::make_shared<ShapeCanvasSnapshot>();
             s->thumbnail = "t.ba";
             s->picture = "p.jpg";
             return s;
         },
         {"thumbnails/t.ba", "contents/p.jpg"}},
        {"poster drawing",
         [] {
             auto s = std::make_shared<DrawingCanvasSnapshot>();
             s->thumbnail = "t.ba";
             s->picture = "p.jpg";
             s->backgroundBitmapDataFile = "b.ba";
             s->drawingBitmapDataFile = "d.ba";
             return s;
         },
         {"thumbnails/t.ba", "contents/p.jpg", "contents/b.ba", "contents/d.ba"}},
        {"splatter drawing, no background",
         [] {
             auto s = std::make_shared<DrawingCanvasSnapshot>();
             s->thumbnail = "t.ba";
             s->picture = "p.jpg";
             s->drawingBitmapDataFile = "d.ba";
             return s;
         },
         {"thumbnails/t.ba", "contents/p.jpg", "contents/d.ba"}},
    };
    // Another picture's files, and same-named files in the wrong folders, stay.
    const std::set<std::string> others = {"thumbnails/other.ba", "contents/other.jpg", "contents/t.ba",
                                          "thumbnails/p.jpg",    "thumbnails/d.ba",    "cache/b.ba"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : others) touch(f);
        for (const auto& f : c.deleted) touch(f);

        c.make()->dispose();

        EXPECT_EQ(files(), others);
        std::filesystem::remove_all(dir_);
        // The directory is made again because files() iterates over it and would throw if it were
        // missing.
        std::filesystem::create_directories(dir_);
    }
}

TEST_F(SnapshotTest, DisposeSkipsFilesThatAreMissingOrNotPlainNames) {
    touch("contents/p.jpg");
    touch("outside.ba");
    std::filesystem::create_directories(dir_ / "thumbnails" / "sub");
    DrawingCanvasSnapshot record;
    // Joined to its folder, an empty name gives the thumbnails folder itself, which must not be
    // deleted.
    record.thumbnail = "";  // never written
    record.picture = "p.jpg";
    // From the contents folder this path leads to outside.ba, which exists, so its survival shows
    // that the name was refused and not merely missing.
    record.backgroundBitmapDataFile = "../outside.ba";
    // No such file exists; disposal must neither fail on it nor stop before the picture is
    // deleted.
    record.drawingBitmapDataFile = "gone.ba";
    record.dispose();
    EXPECT_EQ(files(), std::set<std::string>{"outside.ba"});
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "thumbnails" / "sub"));

    // This name is a plain one but belongs to an empty directory, which std::filesystem::remove
    // would delete like a file. The picture is already gone by now, so disposing twice is covered
    // as well.
    record.thumbnail = "sub";
    record.dispose();
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "thumbnails" / "sub"));
}

TEST(ShapeSpecTest, ColoursAreKeptAsTextAndOnlyAWellFormedListReadsBack) {
    ShapeSpec spec;
    spec.setColors({0xCC522E, 0x0000FF, 0xE5CF4B});
    // Each colour takes six upper-case hex digits, padded with zeros: 0x0000FF becomes 0000FF, not
    // FF.
    EXPECT_EQ(spec.colors, "CC522E 0000FF E5CF4B");
    EXPECT_EQ(spec.colorList(), (std::vector<std::uint32_t>{0xCC522E, 0x0000FF, 0xE5CF4B}));
    spec.setColors({});
    // An empty list clears the field instead of storing an empty text.
    EXPECT_FALSE(spec.colors);

    // The faults are a colour of five digits, letters outside hex, a comma for the space, and a
    // minus sign that a lenient number parser would accept. One bad entry empties the whole list,
    // even where CC522E before it is sound.
    for (const char* damaged : {"CC522E 12345", "CC522E GGGGGG", "CC522E,0000FF", "-CC522"}) {
        spec.colors = damaged;
        EXPECT_TRUE(spec.colorList().empty()) << damaged;
    }
}

TEST(SnapshotSharedPagesTest, SharedPagesAreKeptAsLinesAndOnlyWholeLinesReadBack) {
    ShapeCanvasSnapshot record;
    EXPECT_TRUE(record.sharedPageList().empty());
    record.setSharedPages({{"http://a.example/p/1", "t1"}, {"http://a.example/p/2", "t2"}});
    EXPECT_EQ(record.sharedPages, "http://a.example/p/1 t1\nhttp://a.example/p/2 t2\n");
    const auto pages = record.sharedPageList();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].address, "http://a.example/p/2");
    EXPECT_EQ(pages[1].deleteToken, "t2");
    record.setSharedPages({});
    EXPECT_FALSE(record.sharedPages);

    // A damaged text keeps the lines that are whole.
    record.sharedPages = "http://a.example/p/1\nhttp://a.example/p/2 t2 extra\n\nhttp://a.example/p/3 t3";
    const auto whole = record.sharedPageList();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].address, "http://a.example/p/3");
}

}  // namespace
}  // namespace smudge

// The gallery over a store file that may be read but not written: every picture shows and
// opens, and a rename or a deletion is refused with the problem dialog, losing nothing.
#include "smudge/ReadOnlyFile.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/views/GalleryFixture.h"

namespace smudge::testing {
namespace {

class GalleryReadOnlyTest : public GalleryFixture {
protected:
    // The problem dialog open over the gallery, with its message.
    std::string problemShown() const {
        const auto alert = panel("BasicAlert");
        if (!alert) return {};
        EXPECT_EQ(field(*alert, "title")->text(), "Problema");
        return field(*alert, "message")->text();
    }
};

TEST_F(GalleryReadOnlyTest, ARenameOrADeletionTheStoreRefusesShowsTheProblemAndKeepsThePicture) {
    struct Case {
        const char* what;
        std::optional<std::string> typed;
        const char* button;
        const char* message;
    };
    for (const auto& c : {Case{"a new name", "Gatito", "okButton",
                               "No se pudo cambiar el nombre del cuadro. Inténtalo de nuevo por favor"},
                          Case{"a deletion", std::nullopt, "deleteButton",
                               "No se pudo borrar el cuadro. Inténtalo de nuevo por favor"}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<SnapshotSummary>> pictures;
        std::vector<std::string> pictureFiles;
        std::unique_ptr<ReadOnlyFile> readOnly;
        beforeStoreServes = [&] {
            pictures = seed(3);
            for (const auto& summary : pictures)
                pictureFiles.push_back(store->getObject(summary->id).record<Snapshot>()->picture);
            store.reset();
            readOnly = std::make_unique<ReadOnlyFile>(LocalObjectStorage::fileFor("test", storage));
        };
        startDevice({});
        beforeStoreServes = nullptr;
        if (!readOnly->readOnly())
            GTEST_SKIP() << "no bind mount here: the store file cannot be made read-only";
        ASSERT_EQ(store->health(), StoreHealth::ReadOnly);
        provideOpener("CollageScreen");

        auto gallery = openGallery();
        tapSlot(*gallery, 1);
        advance(0.3);
        if (c.typed) typeName(*optionsPanel(), *c.typed);
        press(*optionsPanel(), c.button);
        advance(0.3);
        // A deletion is asked about first.
        if (auto question = panel("DeletePictureQuestion")) press(*question, "okButton");
        advance(0.6);
        EXPECT_EQ(problemShown(), c.message);
        press(*panel("BasicAlert"), "okButton");
        advance(0.6);

        // Still listed under its name, in its slot, with its record and files.
        const auto list = storedList();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[1]->name, "Picture 1");
        EXPECT_EQ(gallery->items()[1]->summary()->id, pictures[1]->id);
        EXPECT_EQ(gallery->items()[1]->summary()->name, "Picture 1");
        EXPECT_TRUE(store->getObject(pictures[1]->id).record<Snapshot>());
        EXPECT_TRUE(fileExists(Constants::ThumbnailFolder, pictures[1]->thumbnail));
        EXPECT_TRUE(fileExists(Constants::ContentFolder, pictureFiles[1]));

        // And it opens for painting.
        tapSlot(*gallery, 1);
        advance(0.3);
        press(*optionsPanel(), "openButton");
        advance(0.6);
        EXPECT_EQ(reopened, std::vector<std::string>{pictures[1]->id});
        reopened.clear();
        store.reset();
        readOnly.reset();
    }
}

}  // namespace
}  // namespace smudge::testing

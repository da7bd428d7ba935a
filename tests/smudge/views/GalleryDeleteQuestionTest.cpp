#include "smudge/views/GalleryFixture.h"

#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"

namespace smudge::testing {
namespace {

using GalleryDeleteQuestionTest = GalleryFixture;

// "Borrar" asks first, with the picture and a sound; "No", or back, keeps the picture and its files.
TEST_F(GalleryDeleteQuestionTest, DeletingAsksFirstAndNoKeepsThePicture) {
    auto pictures = seed(2);
    auto gallery = openGallery();
    const auto record = store->getObject(pictures[0]->id).record<Snapshot>();
    enum class Answer { No, Back };
    for (auto answer : {Answer::No, Answer::Back}) {
        tapSlot(*gallery, 0);
        advance(0.3);
        const auto before = plays();
        press(*optionsPanel(), "deleteButton");
        auto question = panel("DeletePictureQuestion");
        ASSERT_TRUE(question);
        EXPECT_EQ(plays(), before + 1);
        EXPECT_EQ(field(*question, "okTxt")->text(), "Sí");
        EXPECT_EQ(field(*question, "cancelTxt")->text(), "No");
        // The slot's own thumbnail, in the place the panel keeps for it.
        advance(0.3);
        const auto& thumbnail = *gallery->items()[0]->bitmapData();
        const auto place = question->getChildByName("thumbnail")->getBounds(stage.get());
        EXPECT_EQ(pixel(place.center()), thumbnail.getPixel(thumbnail.width() / 2, thumbnail.height() / 2));
        if (answer == Answer::No)
            press(*question, "cancelButton");
        else
            stage->keyDown(display::Key::Back);
        advance(0.3);
        EXPECT_FALSE(panel("DeletePictureQuestion"));
        EXPECT_EQ(storedList().size(), 2u);
        EXPECT_FALSE(store->getObject(pictures[0]->id).isNull());
        EXPECT_TRUE(fileExists(Constants::ContentFolder, record->picture));
        EXPECT_TRUE(tracker->events.empty());
    }
}

}  // namespace
}  // namespace smudge::testing

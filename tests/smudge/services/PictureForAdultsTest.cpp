#include "smudge/services/PictureForAdults.h"

#include "kestrel/dialogs/IDialogService.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/ShareFixture.h"

#include <filesystem>

namespace smudge::testing {
namespace {

class PictureForAdultsTest : public ShareFixture {};

// A picture whose file cannot be read can be neither printed nor saved as a file, and trying again
// would not help: the adult is told what to do instead.
TEST_F(PictureForAdultsTest, APictureThatCannotBeReadIsNeitherPrintedNorSavedAndSaysWhatToDo) {
    std::filesystem::remove_all(storage / Constants::ContentFolder);
    for (const char* choice : {"printButton", "fileButton"}) {
        SCOPED_TRACE(choice);
        auto adults = std::make_shared<PictureForAdults>(
            kestrel::Kestrel::locator()->GetService<kestrel::IDialogService>(), store,
            (storage / "pictures").string());
        adults->start(picture);
        advance(0.3);
        EXPECT_EQ(text("ParentalControl", "captionTxt"), ParentalGate::PrintOrSaveCaption);
        passGate();
        auto choices = panel("PictureForAdultsDialog");
        ASSERT_TRUE(choices);
        tap(*choices->getChildByName(choice));
        advance(0.3);
        EXPECT_EQ(text("BasicAlert", "message"), ProblemDialog::UnreadablePicture);
        EXPECT_EQ(text("BasicAlert", "title"), "Problema");
        EXPECT_FALSE(std::filesystem::exists(storage / "pictures"));
        tap(*panel("BasicAlert")->getChildByName("okButton"));
        advance(0.3);
    }
}

}  // namespace
}  // namespace smudge::testing

/*
 * Lets an adult print a saved picture or save it as a file. start() puts the parental gate first
 * and then joins offerChoices(), whose dialog leads to print() or saveFile(). Both load the
 * picture anew from storage through loadPicture(), and both act on summary_, which has to be set
 * before the choices appear. The outcome is told in a further dialog, except that printing reports
 * only a failure.
 */
#include "smudge/services/PictureForAdults.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "host/PicturePrinter.h"
#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigator.h"
#include "kestrel/utils/Log.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/controls/AdultChoicesDialog.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/storage/IStorage.h"
#include "smudge/services/PictureFileExport.h"
#include "smudge/services/PrintQualityPicture.h"
#include "smudge/services/ParentalGate.h"
#include "text/Translation.h"

#include <filesystem>

namespace smudge {
namespace {

constexpr double Backdrop = 0.4;
constexpr double ChoicesHeightPercent = 0.4;

std::shared_ptr<display::MovieClip> panel(const char* assetClass) {
    return kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip(assetClass);
}

}  // namespace

PictureForAdults::PictureForAdults(std::shared_ptr<kestrel::IDialogService> dialogs,
                                   std::shared_ptr<IStorage> storage, std::string picturesFolder)
    : dialogs_(std::move(dialogs)),
      storage_(std::move(storage)),
      picturesFolder_(std::move(picturesFolder)) {}

void PictureForAdults::start(std::shared_ptr<SnapshotSummary> summary) {
    summary_ = std::move(summary);
    // The weak pointer makes a late answer harmless once this object is gone. It also requires the
    // object to be owned by a shared_ptr; otherwise lock() yields null and nothing happens.
    ParentalGate::present(dialogs_, ParentalGate::Purpose::PrintOrSave, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->offerChoices();
    });
}

// Goes straight to the choices without presenting the gate, so a caller that needs one must have
// had it passed already.
void PictureForAdults::offerChoices(std::shared_ptr<SnapshotSummary> summary) {
    summary_ = std::move(summary);
    offerChoices();
}

void PictureForAdults::offerChoices() {
    auto choices = std::make_shared<AdultChoicesDialog>();
    choices->chosen.subscribeOnce([weak = weak_from_this()](const std::string& choice) {
        auto self = weak.lock();
        if (!self) return;
        // Any choice other than PrintChoice saves a file, so a third button would need its own
        // branch here.
        if (choice == AdultChoicesDialog::PrintChoice)
            self->print();
        else
            self->saveFile();
    });
    dialogs_->presentDialog(choices, 0x000000, Backdrop, true, ChoicesHeightPercent, true);
}

// Turns any standard exception from reading into a logged null, which both callers show as an
// unreadable picture.
std::shared_ptr<display::BitmapData> PictureForAdults::loadPicture() const {
    try {
        return PrintQualityPicture::of(*storage_, *summary_);
    } catch (const std::exception& error) {
        kestrel::Log::line(std::string("Picture not read: ") + error.what());
        return nullptr;
    }
}

void PictureForAdults::print() {
    auto picture = loadPicture();
    if (!picture) return showProblem(ProblemDialog::UnreadablePicture);
    // Only Failed brings up a message; every other outcome ends silently.
    if (host::PicturePrinter::print(*picture, summary_->name) == host::PicturePrinter::Outcome::Failed)
        showProblem(PrintProblem);
}

void PictureForAdults::saveFile() {
    auto picture = loadPicture();
    if (!picture) return showProblem(ProblemDialog::UnreadablePicture);
    // The name and date form the file name: "Mi cara" with a date starting 20261225 gives "Mi cara
    // 2026-12-25.png", or "Mi cara 2026-12-25 (2).png" if that is taken.
    const auto saved = PictureFileExport::save(*picture, picturesFolder_, summary_->name, summary_->date);
    if (!saved.ok()) {
        // The detailed reason goes to the log only; the user sees a general message.
        kestrel::Log::line("Picture file not saved: " + saved.reason());
        showProblem(FileProblem);
        return;
    }
    kestrel::Log::line("Picture saved as " + saved.value());
    // TRANSLATORS: %1 is the saved file's name, such as "Mi cara 2026-12-25.png".
    tellSaved(text::fill(text::tr("En la carpeta Imágenes, como «%1»"),
                         {std::filesystem::path(saved.value()).filename().string()}));
}

// Takes the untranslated text and translates it here, whereas tellSaved() expects a message
// already translated and filled in.
void PictureForAdults::showProblem(const char* message) {
    dialogs_->presentDialog(ProblemDialog::create(*kestrel::Kestrel::locator()->GetService<assets::Library>(),
                                                  text::tr(message)));
}

void PictureForAdults::tellSaved(const std::string& message) {
    dialogs_->presentDialog(std::make_shared<kestrel::Dialog>(panel("BasicAlert"), message, text::tr("Ok"),
                                                              std::nullopt, text::tr(SavedTitle)));
}

}  // namespace smudge

/*
 * Leads one share through gate, reading, upload and outcome, each step started by the callback of
 * the one before. The picture and its encoded data stay in members, so a retry goes straight back
 * to upload without asking the gate again. loading_ also serves as a marker: while it points at a
 * dialog, closing that dialog means giving up, so the service resets it before closing one itself.
 * A successful upload also leaves its delete token in the picture's record, where PictureUnsharing
 * finds it.
 */
#include "smudge/services/ShareService.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "host/Browser.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigator.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/services/IPictureUploadService.h"
#include "smudge/services/IStorage.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/StoredValue.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "text/Translation.h"

#include <stdexcept>

namespace smudge {
namespace {

constexpr const char* Category = "Share";
constexpr const char* StartedEvent = "Share started";
constexpr const char* PassedEvent = "Parental Control passed";
constexpr const char* FailedEvent = "Share failed";
constexpr const char* FinishedEvent = "Share finished";

constexpr double Backdrop = 0.4;
constexpr double LoadingHeightPercent = 0.25;

template <class T>
std::shared_ptr<T> service() {
    return kestrel::Kestrel::locator()->GetService<T>();
}

std::shared_ptr<display::MovieClip> view(const char* assetClass) {
    return service<assets::Library>()->createClip(assetClass);
}

}  // namespace

ShareService::ShareService()
    : dialogService_(service<kestrel::IDialogService>()),
      storage_(service<IStorage>()),
      tracker_(service<ITrackerService>()),
      uploadService_(service<IPictureUploadService>()) {}

void ShareService::track(const char* action) { tracker_->trackEvent(Category, action, action); }

void ShareService::shareSnapshot(std::shared_ptr<SnapshotSummary> summary) {
    // Comes before the members change, so no answer to the previous upload can arrive and be
    // handled with the new picture's summary.
    cancelUpload();
    summary_ = std::move(summary);
    imageData_.clear();
    track(StartedEvent);

    ParentalGate::present(dialogService_, ParentalGate::Purpose::Share, [this] { onGatePassed(); });
}

void ShareService::onGatePassed() {
    track(PassedEvent);
    // Null means success here; a text is the reason for the failure, used for the log and the
    // tracker while the adult sees a general message.
    if (const char* problem = readPicture()) {
        // Nothing to send: a retry could not help, so the adult is told once and the share ends.
        kestrel::Log::line(std::string("Share not started: ") + problem);
        tracker_->trackException(std::runtime_error(problem), false);
        dialogService_->presentDialog(
            ProblemDialog::create(*service<assets::Library>(), text::tr(ProblemDialog::UnreadablePicture)));
        return;
    }
    upload();
}

const char* ShareService::readPicture() {
    const auto record = storage_->getObject(summary_->id).record<Snapshot>();
    if (!record) return "picture record missing";
    try {
        imageData_ = BitmapDataUtil::base64FileEncode(Constants::ContentFolder, record->picture);
    } catch (const std::exception&) {
        // Its message holds the file's path, with the user's name in it.
        return "picture file unreadable";
    }
    return nullptr;
}

void ShareService::upload() {
    auto loading = std::make_shared<kestrel::Dialog>(view("LoadingDialog"), std::nullopt, text::tr("Ok"),
                                                     std::nullopt, text::tr(LoadingTitle));
    dialogService_->presentDialog(loading, 0x000000, Backdrop, true, LoadingHeightPercent, false);
    loading_ = loading;
    // Closed by anyone but this service (the back key): the adult has given up on this share.
    loading->onClose().subscribeOnce([this, raw = loading.get()] {
        // The comparison tells the adult's closing from the service's own. closeLoading has
        // emptied loading_ by then, and a later upload has put another dialog there, so in both
        // cases the pointers differ and nothing is cancelled.
        if (loading_.lock().get() == raw) cancelUpload();
    });
    // Both subscriptions are made anew for each attempt, and before the upload starts, because the
    // upload service drops its listeners when an attempt ends or is cancelled.
    uploadService_->failed().subscribeOnce([this](const std::string& kind) { onFailed(kind); });
    uploadService_->uploadCompleted().subscribeOnce(
        [this](const std::string& address) { onCompleted(address); });
    uploadService_->uploadPicture(summary_->name, imageData_);
}

void ShareService::closeLoading() {
    // A loading dialog already closed has dropped the service's subscription: nothing happens.
    auto loading = loading_.lock();
    // Must come before the dispatch. Otherwise the close handler in upload would see its own
    // dialog still current and cancel the upload service in the middle of reporting its result.
    loading_.reset();
    if (loading) loading->onClose().dispatch();
}

void ShareService::cancelUpload() {
    loading_.reset();
    uploadService_->cancel();
}

void ShareService::onFailed(const std::string& kind) {
    closeLoading();
    // The general text covers the kinds not singled out below, such as IOError and
    // VerificationError.
    const char* message = GeneralMessage;
    if (kind == IPictureUploadService::NetworkError) message = NetworkMessage;
    if (kind == IPictureUploadService::NotSetUpError) message = NotSetUpMessage;
    dialogService_
        ->presentDialog(std::make_shared<kestrel::Dialog>(view("ConfirmationAlert"), text::tr(message),
                                                          text::tr("Reintentar"), text::tr("Cancelar"),
                                                          text::tr("Problema")))
        ->onResult()
        .subscribeOnce([this](bool retry, const std::optional<std::string>&) {
            // Declining needs no work: the attempt has already ended and its loading dialog is
            // closed. Accepting sends the same imageData_ under a new loading dialog.
            if (retry) upload();
        });
    track(FailedEvent);
    tracker_->trackException(std::runtime_error(kind), false);
}

void ShareService::onCompleted(const std::string& address) {
    closeLoading();
    track(FinishedEvent);
    // The token is saved before the browser opens, while it still belongs to this upload; the next
    // uploadPicture clears it.
    keepDeleteToken(address);
    host::Browser::open(address);
}

void ShareService::keepDeleteToken(const std::string& address) {
    const auto token = uploadService_->deleteToken();
    // Without a token the page could not be deleted later, so it is not listed, and isShared does
    // not count it.
    if (!token) return;
    const auto record = storage_->getObject(summary_->id).record<Snapshot>();
    if (!record) return;
    // The new page is added to those already there, as each share of a picture makes a page with
    // its own token. A picture shared twice holds two entries, and unsharing asks for both.
    auto pages = record->sharedPageList();
    pages.push_back({address, *token});
    record->setSharedPages(pages);
    // The picture is shared either way; only taking it down from the app is lost.
    if (!storage_->saveObject(summary_->id, StoredValue(record)))
        kestrel::Log::line("Share: the delete token could not be kept with the picture");
}

}  // namespace smudge

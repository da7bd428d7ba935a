/*
 * Works through a picture's shared pages one request at a time. Once the gate is passed, takeDown
 * copies the page list from the stored record and opens the loading dialog. After that sendNext
 * and onAnswer call each other, with next_ as the position in pages_ and kept_ gathering the pages
 * whose deletion failed. When the list runs out, finish closes the loading dialog, writes kept_
 * back as the record's new list and tells the adult the outcome.
 */
#include "smudge/services/PictureUnsharing.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/utils/Log.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/services/IStorage.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/StoredValue.h"
#include "smudge/services/WebAddress.h"
#include "text/Translation.h"

#include <chrono>

namespace smudge {
namespace {

constexpr const char* DeleteTokenHeader = "X-Delete-Token";
constexpr std::chrono::milliseconds StallLimit{30000};
constexpr double Backdrop = 0.4;
constexpr double LoadingHeightPercent = 0.25;

std::shared_ptr<assets::Library> library() {
    return kestrel::Kestrel::locator()->GetService<assets::Library>();
}

}  // namespace

PictureUnsharing::PictureUnsharing(std::shared_ptr<kestrel::IDialogService> dialogs,
                                   std::shared_ptr<IStorage> storage)
    : dialogs_(std::move(dialogs)), storage_(std::move(storage)), client_(StallLimit) {}

bool PictureUnsharing::isShared(IStorage& storage, const SnapshotSummary& summary) {
    const auto record = storage.getObject(summary.id).record<Snapshot>();
    return record && !record->sharedPageList().empty();
}

void PictureUnsharing::start(std::shared_ptr<SnapshotSummary> summary) {
    summary_ = std::move(summary);
    // The gate's callback holds only a weak reference, so an open gate does not keep this object
    // alive, and passing it after the object has gone does nothing. This needs the object to be
    // owned by a shared_ptr before start is called.
    ParentalGate::present(dialogs_, ParentalGate::Purpose::Unshare, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->takeDown();
    });
}

void PictureUnsharing::takeDown() {
    const auto record = storage_->getObject(summary_->id).record<Snapshot>();
    // Lists and position start afresh, so a second start on the same object does not carry over
    // failures or a finished position from the first.
    pages_.clear();
    kept_.clear();
    next_ = 0;
    if (record) pages_ = record->sharedPageList();
    auto loading = std::make_shared<kestrel::Dialog>(library()->createClip("LoadingDialog"), std::nullopt,
                                                     text::tr("Ok"), std::nullopt, text::tr(LoadingTitle));
    dialogs_->presentDialog(loading, 0x000000, Backdrop, true, LoadingHeightPercent, false);
    loading_ = loading;
    sendNext();
}

void PictureUnsharing::sendNext() {
    if (next_ >= pages_.size()) return finish();
    const Page& page = pages_[next_];
    // The token goes only where the page is, and only over the web's own schemes.
    if (!WebAddress::parse(page.address)) {
        kestrel::Log::line("Unshare: a kept page is no web address; it is forgotten");
        // The page is stepped over without entering kept_, so finish leaves it out of the record
        // for good. Keeping it would make every later try end with the problem dialog.
        ++next_;
        return sendNext();
    }
    client_.deleteResource(page.address, {{DeleteTokenHeader, page.deleteToken}},
                           [weak = weak_from_this()](const host::HttpClient::Response& response) {
                               if (auto self = weak.lock()) self->onAnswer(response);
                           });
}

void PictureUnsharing::onAnswer(const host::HttpClient::Response& response) {
    // Takes the page that was asked and moves on in one step, so the next sendNext asks the
    // following one. After the first answer of three, next_ is 1. This holds because only one
    // request is under way at a time.
    const Page& page = pages_[next_++];
    // Gone already (taken down another way, or past its time) is as good as taken down now.
    const bool down = response.failure == host::HttpClient::Failure::None &&
                      (response.status == 200 || response.status == 404 || response.status == 410);
    if (!down) {
        kestrel::Log::line("Unshare failed: " + (response.error.empty()
                                                     ? "answered " + std::to_string(response.status)
                                                     : response.error));
        kept_.push_back(page);
    }
    sendNext();
}

void PictureUnsharing::finish() {
    if (auto loading = loading_.lock()) loading->onClose().dispatch();
    loading_.reset();
    const auto record = storage_->getObject(summary_->id).record<Snapshot>();
    bool saved = false;
    if (record) {
        // The new list replaces the old one whole. With pages A, B and C, where B answers 500 and
        // the others 200, the record is left with B alone, and the next try asks only for B.
        record->setSharedPages(kept_);
        saved = storage_->saveObject(summary_->id, StoredValue(record));
    }
    // Pages taken down but still listed answer 410 on the next try, which counts as done.
    if (!saved) kestrel::Log::line("Unshare: the picture's record could not be updated");
    // The message depends on kept_ alone: one page left is enough for the problem dialog, even
    // when the others were taken down.
    if (!kept_.empty()) {
        dialogs_->presentDialog(ProblemDialog::create(*library(), text::tr(Problem)));
        return;
    }
    dialogs_->presentDialog(std::make_shared<kestrel::Dialog>(library()->createClip("BasicAlert"),
                                                              text::tr(DoneMessage), text::tr("Ok"),
                                                              std::nullopt, text::tr(DoneTitle)));
}

}  // namespace smudge

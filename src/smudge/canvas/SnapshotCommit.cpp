#include "smudge/canvas/SnapshotCommit.h"

#include "host/UiThread.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/storage/IStorage.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <utility>

namespace smudge {

SnapshotCommit::SnapshotCommit(std::shared_ptr<IStorage> storage, std::shared_ptr<Snapshot> record,
                               std::shared_ptr<SnapshotSummary> summary, std::vector<PendingFile> files)
    : storage_(std::move(storage)),
      record_(std::move(record)),
      summary_(std::move(summary)),
      pending_(std::move(files)) {}

void SnapshotCommit::start(FileStreamAsyncWritterQueue& queue, Done done) {
    done_ = std::move(done);
    auto files = std::move(pending_);
    if (files.empty()) {
        host::UiThread::post([self = shared_from_this()] { self->commit(); });
        return;
    }
    writing_ = files.size();
    for (auto& file : files) {
        auto job = std::make_shared<FileStreamAsyncWritter>(file.path, std::move(file.bytes));
        // The job holds this save until it ends; a job dropped unwritten lets it go silently.
        job->completed.subscribeOnce([self = shared_from_this()] { self->fileEnded({}); });
        job->onError.subscribeOnce(
            [self = shared_from_this()](const WriteOutcome& outcome) { self->fileEnded(outcome); });
        queue.enqueue(job);
    }
}

void SnapshotCommit::fileEnded(const WriteOutcome& outcome) {
    if (!outcome.written() && firstFailure_.written()) firstFailure_ = outcome;
    // A failure is acted on only once every write of this save has ended, so that no file of it
    // lands after the clean-up.
    if (--writing_ > 0) return;
    if (firstFailure_.written()) {
        commit();
    } else {
        fail(firstFailure_);
    }
}

void SnapshotCommit::commit() {
    auto summaries = SnapshotSummaryList::read(*storage_);
    summaries.insert(summaries.begin(), summary_);
    if (!storage_->saveObjects({{record_->id, StoredValue(record_)},
                                {Constants::SnapshotSummaryListKey, StoredValue(summaries)}})) {
        fail({WriteOutcome::Kind::IoError, "the store could not be written"});
        return;
    }
    auto done = std::move(done_);
    done({});
}

void SnapshotCommit::fail(const WriteOutcome& outcome) {
    // The record names every file of this save.
    record_->dispose();
    auto done = std::move(done_);
    done(outcome);
}

}  // namespace smudge

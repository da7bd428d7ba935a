#pragma once

#include "smudge/utils/WriteOutcome.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace smudge {

class FileStreamAsyncWritterQueue;
class IStorage;
class Snapshot;
class SnapshotSummary;

// Saves one new picture as one unit: first every file of it is written and made durable, and only
// when all of them have landed are its record and its entry at the front of the gallery list
// stored, in one write of the store. When any step fails, the files of this save are removed
// and nothing is listed, so the gallery never shows a picture that was not saved in full.
class SnapshotCommit final : public std::enable_shared_from_this<SnapshotCommit> {
public:
    // One file of the picture, with every byte it is to hold.
    struct PendingFile {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
    };
    // Written when the picture is in the gallery; else what kept it out.
    using Done = std::function<void(const WriteOutcome&)>;

    SnapshotCommit(std::shared_ptr<IStorage> storage, std::shared_ptr<Snapshot> record,
                   std::shared_ptr<SnapshotSummary> summary, std::vector<PendingFile> files);

    // Queues the files on the writer queue; `done` runs once on the UI thread, after the last
    // write has ended, never within this call. Jobs dropped unwritten (the app ending) never
    // report, and then nothing of the picture is stored.
    void start(FileStreamAsyncWritterQueue& queue, Done done);

private:
    void fileEnded(const WriteOutcome& outcome);
    void commit();
    void fail(const WriteOutcome& outcome);

    std::shared_ptr<IStorage> storage_;
    std::shared_ptr<Snapshot> record_;
    std::shared_ptr<SnapshotSummary> summary_;
    std::vector<PendingFile> pending_;  // handed to the writer by start
    std::size_t writing_ = 0;
    WriteOutcome firstFailure_;
    Done done_;
};

}  // namespace smudge

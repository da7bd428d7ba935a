/*
 * Runs real write jobs through the queue in a temporary folder and checks their order, the bytes
 * on disk, the reported outcome and what is left behind. A test enqueues jobs, subscribes to their
 * completed and onError signals, then calls settle(), which waits for the writes and their
 * results. Files and events are therefore checked after settle(), and the locals that the
 * listeners capture by reference must still be alive when it runs.
 */
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include "smudge/utils/WriterQueueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace smudge {
namespace {

using Bytes = std::vector<std::uint8_t>;

class FileStreamAsyncWritterQueueTest : public testing::WriterQueueFixture {
protected:
    std::shared_ptr<FileStreamAsyncWritter> job(const std::filesystem::path& file, Bytes bytes) {
        return std::make_shared<FileStreamAsyncWritter>(file, std::move(bytes));
    }

    // The names in `folder` other than `.` entries, to see that no temporary file stays behind.
    static std::vector<std::string> names(const std::filesystem::path& folder) {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            out.push_back(entry.path().filename());
        // A directory iterator gives entries in no set order, so the names are sorted to compare
        // with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FileStreamAsyncWritterQueueTest, WritesQueuedJobsOneAfterAnotherInOrder) {
    const std::vector<std::filesystem::path> files = {dir_ / "a" / "one.ba", dir_ / "two.ba",
                                                      dir_ / "a" / "b" / "three.ba"};
    std::vector<std::string> events;
    std::vector<std::shared_ptr<FileStreamAsyncWritter>> jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The sizes fall from 300000 to 200000 to 100000 bytes, so jobs run side by side would
        // tend to finish out of order. The fill bytes '1', '2' and '3' tell the files apart.
        auto given = job(files[i], Bytes(100000 * (3 - i), std::uint8_t('1' + i)));
        auto queued = queue_->enqueue(given);
        EXPECT_EQ(queued, given);
        // Listeners that subscribe after enqueue are reached too.
        queued->completed.subscribe([&, i] {
            // Notes which files exist at the moment of completion: "1:xx-" means that job 1 ended
            // with the first two files present and the third not yet there.
            std::string seen = std::to_string(i) + ":";
            for (const auto& f : files) seen += std::filesystem::exists(f) ? "x" : "-";
            events.push_back(seen);
        });
        queued->onError.subscribe(
            [&](const WriteOutcome& outcome) { events.push_back("error " + outcome.text); });
        jobs.push_back(queued);
    }
    EXPECT_TRUE(queue_->processing()) << "a job enqueued on an idle queue starts at once";
    // The job already started still counts.
    EXPECT_EQ(queue_->size(), 3u);

    settle();

    // Each job was on the disk before the next one began.
    EXPECT_EQ(events, (std::vector<std::string>{"0:x--", "1:xx-", "2:xxx"}));
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(readFile(files[i]), Bytes(100000 * (3 - i), std::uint8_t('1' + i)));
        // A finished job has dropped its listeners and its bytes, so the pointers kept in jobs
        // hold no file contents in memory.
        EXPECT_EQ(jobs[i]->completed.subscriberCount(), 0u);
        EXPECT_EQ(jobs[i]->onError.subscriberCount(), 0u);
        EXPECT_EQ(jobs[i]->byteCount(), 0u);
    }
    EXPECT_FALSE(queue_->processing());
    EXPECT_EQ(queue_->size(), 0u);
    EXPECT_EQ(names(dir_ / "a"), (std::vector<std::string>{"b", "one.ba"}));
}

TEST_F(FileStreamAsyncWritterQueueTest, AJobThatCannotBeWrittenEndsWithAnErrorAndTheNextOneRuns) {
    struct Case {
        const char* what;
        std::filesystem::path target;
    };
    // A plain file stands where the first case needs a folder, so no folder can be made for x.ba.
    writeFile(dir_ / "plain", {1, 2, 3});
    std::filesystem::create_directories(dir_ / "folder");
    const Case cases[] = {
        {"a path under a file", dir_ / "plain" / "x.ba"},
        {"a target that is a folder", dir_ / "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> events;
        auto bad = queue_->enqueue(job(c.target, Bytes(10, 7)));
        bad->completed.subscribe([&] { events.push_back("bad completed"); });
        bad->onError.subscribe([&](const WriteOutcome& outcome) {
            events.push_back(outcome.kind == WriteOutcome::Kind::IoError ? "bad io error"
                                                                         : "bad, but not an io error");
            EXPECT_FALSE(outcome.text.empty());
        });
        // Queued before settle(), so it waits behind the failing job and shows that a failure does
        // not stop the queue.
        auto good = queue_->enqueue(job(dir_ / "good.ba", Bytes(10, 8)));
        good->completed.subscribe([&] { events.push_back("good completed"); });

        settle();

        EXPECT_EQ(events, (std::vector<std::string>{"bad io error", "good completed"}));
        EXPECT_EQ(readFile(dir_ / "good.ba"), Bytes(10, 8));
        // Removed so that the next case has to write it afresh, and so that the last listing holds
        // just the two entries made above.
        std::filesystem::remove(dir_ / "good.ba");
    }
    // Nothing under the impossible names, and no temporary file left behind.
    EXPECT_EQ(readFile(dir_ / "plain"), (Bytes{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "folder"));
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(FileStreamAsyncWritterQueueTest, ReplacesAnEarlierFileOfTheSameName) {
    // The old file is longer than the new one: writing 3 bytes over 5000 without cutting the rest
    // would fail the comparison.
    writeFile(dir_ / "same.ba", Bytes(5000, 1));
    queue_->enqueue(job(dir_ / "same.ba", Bytes(3, 2)));
    settle();
    EXPECT_EQ(readFile(dir_ / "same.ba"), Bytes(3, 2));
    EXPECT_EQ(names(dir_), std::vector<std::string>{"same.ba"});
}

}  // namespace
}  // namespace smudge

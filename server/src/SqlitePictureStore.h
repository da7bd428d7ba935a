#pragma once

#include "FolderSync.h"
#include "GroupCommit.h"
#include "IPictureStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace share {

// The pictures on this machine: each JPEG in a file of its own under DIR/pictures, named by its id,
// and an index in DIR/share.db with its name and when it came. Opening it sweeps away what killed
// writes left: files still being written, and pictures no row lists, once a few minutes old; and it
// sweeps again while it serves, so what a crash left just before a start goes too.
class SqlitePictureStore final : public IPictureStore {
public:
    // Opens or creates the folder and the index; throws std::runtime_error naming what failed.
    // sweepEvery: how often leftovers are looked for while it is open; zero: only now.
    SqlitePictureStore(const std::string& dataDir, std::uint64_t minFreeBytes,
                       std::chrono::seconds sweepEvery = {});
    ~SqlitePictureStore() override;
    SqlitePictureStore(const SqlitePictureStore&) = delete;
    SqlitePictureStore& operator=(const SqlitePictureStore&) = delete;

    std::unique_ptr<PictureDraft> draft(const std::string& jpeg) override;
    std::optional<std::string> add(const std::string& name, const std::string& deleteHash,
                                   std::unique_ptr<PictureDraft> draft) override;
    Lookup name(const std::string& id) override;
    PictureLookup picture(const std::string& id) override;
    Lookup deleteHash(const std::string& id) override;
    bool remove(const std::string& id) override;
    std::optional<int> removeOlderThan(std::int64_t seconds) override;
    bool hasRoomFor(std::size_t bytes) override;
    bool answers() override;
    std::optional<std::uint64_t> heldBytes() override;

private:
    void prepareIndex(const std::string& dbPath);
    // Removes the leftovers last written before a few minutes ago, and after `since` when given (files
    // older than that were looked at before); returns the time it looked up to.
    std::filesystem::file_time_type sweep(std::optional<std::filesystem::file_time_type> since);
    void keepSweeping(std::chrono::seconds every, std::filesystem::file_time_type since);
    // What the index says of an id, whether or not its file is there.
    Lookup indexed(const std::string& id);
    struct Row;
    bool list(Row& row);
    void list(const std::vector<Row*>& rows);
    // SQLite's reason when some row was not listed; mutex_ held.
    std::optional<std::string> commit(const std::vector<Row*>& rows);
    // Where the file system offers unnamed files, a picture is written as one and gets its name only
    // when its row is committed, so a killed write leaves nothing behind. Elsewhere it is written under
    // a temporary name and renamed into place. Either way the folder is synced with the rows.
    bool canLinkUnnamedFiles() const;
    // The unnamed file, its bytes on their way to the disk; -1 when it could not be written.
    int writeUnnamed(const std::string& bytes) const;
    bool writeFile(const std::string& path, const std::string& bytes);
    std::string pathOf(const std::string& id) const;
    // Makes the names in the folder durable as they stand now.
    void syncNames();

    std::string pictures_;
    FolderSync names_{pictures_};
    std::uint64_t minFreeBytes_;
    bool unnamedFiles_ = false;
    std::mutex mutex_;  // guards db_
    sqlite3* db_ = nullptr;
    // Uploads that arrive while a batch is being listed go together in the next batch, so many share
    // one commit of the index; and one sync of the folder, which its own thread runs beside the
    // commits, so the next batch is listed while the names of the one before reach the disk.
    GroupCommit<Row> listing_;
    std::mutex sweeperMutex_;  // guards closing_
    std::condition_variable sweeperWake_;
    bool closing_ = false;
    std::thread sweeper_;
};

}  // namespace share

#pragma once

#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace share {

// The shared pictures: each JPEG in a file of its own under DIR/pictures, named by its id, and an
// index in DIR/share.db with its name and when it came. A picture is listed only once its file is
// durable, and a failed store leaves neither file nor row behind. Safe to call from many threads.
class PictureStore {
public:
    // Opens or creates the folder and the index; throws std::runtime_error naming what failed.
    explicit PictureStore(const std::string& dataDir);
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // Stores the picture under a fresh id of 128 random bits (32 hex digits) and returns the id;
    // nothing when it could not be stored.
    std::optional<std::string> add(const std::string& name, const std::string& jpeg);
    // The name of a stored picture; nothing for an unknown id.
    std::optional<std::string> name(const std::string& id);
    // The path of a stored picture's file; nothing for an unknown id.
    std::optional<std::string> file(const std::string& id);

    // Whether text has the form of an id, so that no other text ever reaches a path or the index.
    static bool isId(const std::string& text);

private:
    bool writeFile(const std::string& path, const std::string& bytes);
    std::string pathOf(const std::string& id) const;

    std::string pictures_;
    std::mutex mutex_;  // guards db_
    sqlite3* db_ = nullptr;
};

}  // namespace share

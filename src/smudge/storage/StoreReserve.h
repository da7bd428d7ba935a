#pragma once

#include <cstdint>
#include <filesystem>

namespace smudge {

// Room held back on the store's disk as a file of its own, given back when the disk is full so
// that a change which frees room (deleting a picture) or keeps the store at its size (a new name)
// can still be written, and taken again once there is room.
class StoreReserve final {
public:
    explicit StoreReserve(std::filesystem::path file);

    // Holds back `bytes`, or as much of them as the disk has room for; a larger reserve is cut.
    void holdBack(std::uintmax_t bytes);
    // Gives the held-back room to the disk; false when none was held.
    bool release();
    // The room held back is short of what was last asked for.
    bool isShort() const { return held_ < wanted_; }

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::uintmax_t held_ = 0;
    std::uintmax_t wanted_ = 0;
};

}  // namespace smudge

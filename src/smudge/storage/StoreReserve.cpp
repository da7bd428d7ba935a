/*
 * Keeps a file whose only use is the disk blocks it occupies. holdBack() grows or cuts it to the
 * wanted size and notes what it got; release() deletes it and zeroes that count, leaving the
 * wanted size for isShort() to compare against.
 */
#include "smudge/storage/StoreReserve.h"

#include "kestrel/utils/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smudge {
namespace {

// Taken a step at a time, so that a nearly full disk still gives what it has.
constexpr off_t Step = 64 * 1024;

}  // namespace

StoreReserve::StoreReserve(std::filesystem::path file) : file_(std::move(file)) {}

void StoreReserve::holdBack(std::uintmax_t bytes) {
    wanted_ = bytes;
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        held_ = 0;
        kestrel::Log::line("StoreReserve: cannot hold back room in " + file_.string() + ": " +
                           std::strerror(errno));
        return;
    }
    struct stat st {};
    off_t size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    const auto wanted = off_t(bytes);
    int error = 0;
    while (size < wanted) {
        // From an empty file, 100000 wanted bytes are taken as 65536 and then 34464.
        const off_t step = std::min(Step, wanted - size);
        // Allocates real blocks, where merely setting the length could leave a sparse file that
        // holds no room. The error is returned, not put in errno.
        error = ::posix_fallocate(fd, size, step);
        if (error != 0) break;
        size += step;
    }
    // Blocks a failed step took beyond the end are given back.
    if (size > wanted || error != 0) {
        size = std::min(size, wanted);
        if (::ftruncate(fd, size) != 0) size = st.st_size;
    }
    ::close(fd);
    held_ = std::uintmax_t(size);
    if (error != 0)
        kestrel::Log::line("StoreReserve: " + std::to_string(held_) + " of " + std::to_string(bytes) +
                           " bytes held back: " + std::strerror(error));
}

bool StoreReserve::release() {
    std::error_code ec;
    // On failure file_size gives the largest value, which is above 0, so the error code must be
    // tested too.
    const bool held = std::filesystem::file_size(file_, ec) > 0 && !ec;
    std::filesystem::remove(file_, ec);
    held_ = 0;
    if (held) kestrel::Log::line("StoreReserve: the room held back is given to a change of the store");
    return held && !ec;
}

}  // namespace smudge

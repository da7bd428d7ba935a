#pragma once

#include <filesystem>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smudge::testing {

// The store file the user may read but not write. Root writes through file modes, so as root
// the file is mounted read-only over itself.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& file) : file_(file) {
        if (::geteuid() != 0) {
            ::chmod(file.c_str(), 0444);
            return;
        }
        mounted_ = ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ &&
            ::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            undo();
    }
    ~ReadOnlyFile() { undo(); }
    bool readOnly() const { return ::geteuid() != 0 || mounted_; }

private:
    void undo() {
        if (mounted_) ::umount2(file_.c_str(), MNT_DETACH);
        mounted_ = false;
        ::chmod(file_.c_str(), 0644);
    }
    std::filesystem::path file_;
    bool mounted_ = false;
};

}  // namespace smudge::testing

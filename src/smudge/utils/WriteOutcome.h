#pragma once

#include <string>

namespace smudge {

// How a write to the disk ended: the kind is what the caller decides on (the screen picks what the
// child is told from it), the text says for the log what failed, and where.
struct WriteOutcome {
    enum class Kind {
        Written,
        DiskFull,  // no room left for the file
        IoError,   // anything else the disk refused
    };

    Kind kind = Kind::Written;
    std::string text;

    bool written() const { return kind == Kind::Written; }
};

}  // namespace smudge

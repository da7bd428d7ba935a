#pragma once

namespace smudge {

// How the object store stood when it was opened at start.
enum class StoreHealth {
    Whole,        // healthy: every page reads and it takes writes
    ReadOnly,     // the file may be read but not written: everything shows, every change fails
    Busy,         // another process kept it locked longer than the wait; left as it was
    Unavailable,  // it cannot be opened (no room to create it, no access); left as it was
    Replaced,     // it was damaged: moved aside, and what could be read copied into a fresh one
};

}  // namespace smudge

#pragma once

#include "kestrel/IDisposable.h"

namespace smudge {

// One recorded change of a picture, holding just enough to undo it and, once undone, to bring it
// again.
class IStep : public kestrel::IDisposable {
public:
    // Undoes the change; returns the step so that the caller can dispose it in the same breath.
    virtual IStep& back() = 0;
    // Brings the change again after back, on the picture as back left it.
    virtual IStep& forward() = 0;
};

}  // namespace smudge

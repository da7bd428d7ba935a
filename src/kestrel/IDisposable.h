#pragma once

namespace kestrel {

// Releases what the object holds: subscriptions, children, tweens, references, pixel buffers.
// Whoever created an object, or was handed it, disposes it.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

}  // namespace kestrel

#pragma once

#include "signals/Signal.h"

#include <memory>
#include <optional>
#include <string>

namespace host {

// A picture handed over by the system camera or the photo picker: a file that is there at once,
// or one that the system is still fetching (a photo kept in the cloud) and hands over later.
class Medium final {
public:
    static std::shared_ptr<Medium> available(std::string path);
    static std::shared_ptr<Medium> later();

    bool settled() const { return settled_; }
    // The file, once settled; none when fetching it failed.
    const std::optional<std::string>& path() const { return path_; }

    // A medium handed over later arrives, or turns out unobtainable; either settles it once.
    void arrive(std::string path);
    void fail();
    signals::Signal<> onSettled;

private:
    void settle(std::optional<std::string> path);

    std::optional<std::string> path_;
    bool settled_ = false;
};

}  // namespace host

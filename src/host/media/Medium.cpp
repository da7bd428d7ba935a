/*
 * Settles a medium once, by arrival or failure, and then signals; the first outcome wins.
 */
#include "host/media/Medium.h"

namespace host {

std::shared_ptr<Medium> Medium::available(std::string path) {
    auto medium = std::make_shared<Medium>();
    // Settled before any caller can subscribe, so check settled() before waiting for onSettled.
    medium->settle(std::move(path));
    return medium;
}

std::shared_ptr<Medium> Medium::later() { return std::make_shared<Medium>(); }

void Medium::arrive(std::string path) { settle(std::move(path)); }

void Medium::fail() { settle(std::nullopt); }

void Medium::settle(std::optional<std::string> path) {
    if (settled_) return;
    settled_ = true;
    path_ = std::move(path);
    onSettled.dispatch();
}

}  // namespace host

/*
 * Forwards store calls through timed(), which runs the call, reports its duration under a fixed
 * operation name and hands the result back. Some of those names differ from the method's, such as
 * "expire" for removeOlderThan and "health" for answers.
 */
#include "TimedPictureStore.h"

#include <chrono>

namespace share {

// The return type is deduced from the body, so this definition has to stand above the methods that
// use it.
template <typename Call>
auto TimedPictureStore::timed(const char* operation, Call call) {
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    // A call that throws never gets here, so it leaves no duration.
    metrics_.storeTook(operation, std::chrono::steady_clock::now() - start);
    return result;
}

std::unique_ptr<PictureDraft> TimedPictureStore::draft(const std::string& jpeg) {
    return timed("draft", [&] { return store_->draft(jpeg); });
}

std::optional<std::string> TimedPictureStore::add(const std::string& name, const std::string& deleteHash,
                                                  std::unique_ptr<PictureDraft> draft) {
    // The lambda gives the draft away, so timed() may run it only once.
    return timed("add", [&] { return store_->add(name, deleteHash, std::move(draft)); });
}

Lookup TimedPictureStore::name(const std::string& id) {
    return timed("name", [&] { return store_->name(id); });
}

PictureLookup TimedPictureStore::picture(const std::string& id) {
    return timed("picture", [&] { return store_->picture(id); });
}

Lookup TimedPictureStore::deleteHash(const std::string& id) {
    return timed("delete_hash", [&] { return store_->deleteHash(id); });
}

bool TimedPictureStore::remove(const std::string& id) {
    return timed("remove", [&] { return store_->remove(id); });
}

std::optional<int> TimedPictureStore::removeOlderThan(std::int64_t seconds) {
    return timed("expire", [&] { return store_->removeOlderThan(seconds); });
}

bool TimedPictureStore::answers() {
    return timed("health", [&] { return store_->answers(); });
}

std::optional<std::uint64_t> TimedPictureStore::heldBytes() {
    return timed("held_bytes", [&] { return store_->heldBytes(); });
}

}  // namespace share

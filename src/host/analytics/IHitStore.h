#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// Where hits wait until a collector has taken them, oldest first. The app keeps them in its
// database, so that they survive a restart and a dead network.
class IHitStore {
public:
    struct Entry {
        std::int64_t id;
        std::string body;
    };

    virtual ~IHitStore() = default;

    virtual void push(const std::string& body) = 0;
    virtual std::optional<Entry> front() = 0;
    // False when the hit could not be taken off: it would come to the front again.
    virtual bool remove(std::int64_t id) = 0;
};

}  // namespace host

#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace share {

// What a store knows of an id.
enum class Presence { Listed, Deleted, Missing };

struct Lookup {
    Presence presence = Presence::Missing;
    std::string value;  // the name or the JPEG bytes, when listed
};

// Where shared pictures are kept: an index of names and the pictures' bytes. A picture is listed only
// once its bytes are durable; a failed store leaves nothing behind. Safe to call from many threads.
class IPictureStore {
public:
    virtual ~IPictureStore() = default;

    // Stores the picture under a fresh id of 128 random bits (32 hex digits) and returns the id;
    // nothing when it could not be stored.
    virtual std::optional<std::string> add(const std::string& name, const std::string& jpeg) = 0;
    virtual Lookup name(const std::string& id) = 0;
    virtual Lookup picture(const std::string& id) = 0;
    // Takes a picture down for good: its bytes go, its id answers Deleted from then on. False when
    // the id was not listed.
    virtual bool remove(const std::string& id) = 0;
    // Whether a picture of this size may be stored without going below the free space kept.
    virtual bool hasRoomFor(std::size_t bytes) = 0;
};

// Whether text has the form of an id, so that no other text ever reaches a path or the index.
bool isPictureId(const std::string& text);
// The start of an id, enough to tell pictures apart in a log and useless to reach one.
std::string idPrefix(const std::string& id);
// A fresh id of 128 random bits; nothing when the system has no randomness to give.
std::optional<std::string> freshPictureId();

}  // namespace share

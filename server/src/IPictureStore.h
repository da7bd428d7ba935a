#pragma once

#include "HttpMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace share {

// What a store knows of an id.
enum class Presence { Listed, Deleted, Missing };

struct Lookup {
    Presence presence = Presence::Missing;
    std::string value;  // the name, or the hash of the delete token, when listed
};

// A picture as a store hands it out to be served, never copied for each answer: an open file, or
// bytes that every answer of the picture under way shares.
struct PictureLookup {
    Presence presence = Presence::Missing;
    std::shared_ptr<ResponseFile> file;
    std::shared_ptr<const std::string> bytes;
};

// A picture's bytes on their way into a store. A store may begin writing them before the picture is
// checked, so its disk works while the check decodes; a draft dropped before it is added leaves
// nothing behind.
struct PictureDraft {
    explicit PictureDraft(const std::string& jpeg, int unnamedFile = -1)
        : jpeg(jpeg), unnamedFile(unnamedFile) {}
    // An unnamed file goes when it is closed.
    ~PictureDraft() {
        if (unnamedFile >= 0) ::close(unnamedFile);
    }
    PictureDraft(const PictureDraft&) = delete;
    PictureDraft& operator=(const PictureDraft&) = delete;

    const std::string& jpeg;
    int unnamedFile;  // the bytes written, on their way to the disk but not yet synced; -1 for none
};

// Where shared pictures are kept: an index of names and the pictures' bytes. A picture is listed only
// once its bytes are durable; a failed store leaves nothing behind. Safe to call from many threads.
class IPictureStore {
public:
    virtual ~IPictureStore() = default;

    // Begins storing the picture; nothing when its bytes could not be written.
    virtual std::unique_ptr<PictureDraft> draft(const std::string& jpeg) = 0;
    // Stores a drafted picture under a fresh id of 128 random bits (32 hex digits) and returns the id;
    // nothing when it could not be stored. deleteHash: the hash of the token that may take it down.
    virtual std::optional<std::string> add(const std::string& name, const std::string& deleteHash,
                                           std::unique_ptr<PictureDraft> draft) = 0;
    virtual Lookup name(const std::string& id) = 0;
    virtual PictureLookup picture(const std::string& id) = 0;
    // The hash of the picture's delete token as its value; empty for a picture stored before there
    // were tokens, which no token takes down.
    virtual Lookup deleteHash(const std::string& id) = 0;
    // Takes a picture down for good: its bytes go, its id answers Deleted from then on. False when
    // the id was not listed.
    virtual bool remove(const std::string& id) = 0;
    // Takes down every picture stored more than `seconds` ago; returns how many went, or nothing
    // when the store could not be asked.
    virtual std::optional<int> removeOlderThan(std::int64_t seconds) = 0;
    // Whether a picture of this size may be stored without going below the free space kept.
    virtual bool hasRoomFor(std::size_t bytes) = 0;
    // Whether the store answers now: its index can be asked and its pictures reached.
    virtual bool answers() = 0;
    // The bytes of every picture listed; nothing when the store does not answer.
    virtual std::optional<std::uint64_t> heldBytes() = 0;
};

// Whether text has the form of an id, so that no other text ever reaches a path or the index.
bool isPictureId(const std::string& text);
// The start of an id, enough to tell pictures apart in a log and useless to reach one.
std::string idPrefix(const std::string& id);
// A fresh id of 128 random bits; nothing when the system has no randomness to give.
std::optional<std::string> freshPictureId();

}  // namespace share

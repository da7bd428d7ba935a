#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace smudge {

class Snapshot;

// The drafts of unsaved pictures, in their own folder of the app's storage directory beside the
// gallery's. A draft is a manifest, "<screen>-<uuid>.draft", holding the JSON of a picture record
// as a save stores it (its id names the saved picture it continues, empty for a new one; it has
// no thumbnail nor JPEG), and the raw pixel files the record names, in the same folder. The
// manifest is written last, so a draft whose manifest reads names files that are whole.
class DraftFolder final {
public:
    struct Draft {
        std::string manifest;  // its file name
        std::shared_ptr<Snapshot> picture;
    };

    // The draft of the painter `screen` that continues the saved picture `origin`; without an
    // origin, the newest draft of the screen, whichever picture it continues. A manifest that
    // cannot be read is dropped on the way.
    static std::optional<Draft> find(const std::string& screen, const std::optional<std::string>& origin);

    // A manifest name for a new draft of the screen.
    static std::string newManifest(const std::string& screen);
    // The bytes of a manifest for the picture.
    static std::vector<std::uint8_t> manifestBytes(const std::shared_ptr<Snapshot>& picture);
    // The names of the pixel files the picture names.
    static std::vector<std::string> filesOf(const Snapshot& picture);

    // Removes the manifest first, so the draft is gone at once, then its pixel files.
    static void remove(const std::string& manifest, const std::vector<std::string>& files);
    // The same for a draft that cannot be used, with a line in the log saying why.
    static void drop(const Draft& draft, const std::string& why);

    // At start, before any painter opens: half-written files, manifests that cannot be read and
    // pixel files that no manifest names go.
    static void sweep();
};

}  // namespace smudge

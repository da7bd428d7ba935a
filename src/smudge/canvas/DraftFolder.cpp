/*
 * Finds, names, encodes and removes the drafts kept in one folder, each a manifest plus the pixel
 * files it names. Reading a manifest checks its size, its content and its file names, and a
 * failure in any of them removes the manifest. Both the search and the sweep read through that
 * same check. The folder itself is the only state: each call lists it anew, and nothing is
 * remembered between calls but the record aliases.
 */
#include "smudge/canvas/DraftFolder.h"

#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/storage/StoredValueJson.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/UuidUtil.h"

#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace smudge {
namespace {

constexpr std::string_view ManifestExtension = ".draft";
// A manifest lists shapes and file names; one this long comes from damage, and is not read whole.
constexpr std::uintmax_t MaxManifestBytes = 16 * 1024 * 1024;

// Built on the first call and shared from then on; writing and reading must use the same aliases
// for a manifest to be read back.
const RecordAliases& aliases() {
    static const RecordAliases registered = [] {
        RecordAliases made;
        registerSnapshotRecordAliases(made);
        return made;
    }();
    return registered;
}

std::filesystem::path folder() { return BitmapDataUtil::filePath(Constants::DraftFolder, ""); }

bool isManifest(const std::string& name) { return name.ends_with(ManifestExtension); }

// The names of the folder's regular files; none when there is no folder.
std::vector<std::string> fileNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of
    // throwing. The names are collected before anything is deleted, so no removal disturbs the
    // listing.
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    return names;
}

// The picture of a manifest; throws std::runtime_error, or a parse error, when it cannot be read.
std::shared_ptr<Snapshot> readManifest(const std::string& name) {
    std::error_code ec;
    // The size is asked for first, so that an oversized file is refused before its bytes are
    // loaded.
    const auto size = std::filesystem::file_size(folder() / name, ec);
    if (ec) throw std::runtime_error(ec.message());
    if (size > MaxManifestBytes) throw std::runtime_error(std::to_string(size) + " bytes is no manifest");
    const auto bytes = BitmapDataUtil::readFileBytes(Constants::DraftFolder, name);
    auto picture = StoredValueJson::read(
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), aliases())
                       .record<Snapshot>();
    if (!picture) throw std::runtime_error("it holds no picture");
    // These names are later handed to removeFile, so one that is not a plain file name condemns
    // the whole manifest.
    for (const auto& file : DraftFolder::filesOf(*picture))
        if (!BitmapDataUtil::isPlainFileName(file)) throw std::runtime_error("it names \"" + file + "\"");
    return picture;
}

void removeFile(const std::string& name) { Snapshot::deleteFile(folder(), name); }

// Removes the manifest alone, as its list of pixel files could not be read. Those files stay until
// the next sweep finds that no manifest names them.
void dropUnreadable(const std::string& manifest, const std::exception& error) {
    kestrel::Log::line("Draft dropped: " + manifest + ": " + error.what());
    removeFile(manifest);
}

}  // namespace

std::optional<DraftFolder::Draft> DraftFolder::find(const std::string& screen,
                                                    const std::optional<std::string>& origin) {
    // The dash keeps a screen whose name merely begins with this one from matching: "ab-1.draft"
    // does not start with "a-".
    const std::string prefix = screen + "-";
    std::optional<Draft> found;
    for (const auto& name : fileNames()) {
        if (!name.starts_with(prefix) || !isManifest(name)) continue;
        std::shared_ptr<Snapshot> picture;
        try {
            picture = readManifest(name);
        } catch (const std::exception& error) {
            // An unreadable manifest goes even when an origin is asked for, since whose draft it
            // was can no longer be told.
            dropUnreadable(name, error);
            continue;
        }
        // Drafts of other pictures are passed over, not removed.
        if (origin && picture->id != *origin) continue;
        // Canonical dates sort as text; the file name settles a tie, so the choice never wavers.
        const bool newer = !found || picture->date > found->picture->date ||
                           (picture->date == found->picture->date && name > found->manifest);
        // The directory lists files in no set order, so each candidate is compared with the best
        // so far. With equal dates, "a-2.draft" wins over "a-1.draft" whichever is met first.
        if (newer) found = Draft{name, std::move(picture)};
    }
    return found;
}

// Only makes the name, in the form that find and isManifest recognise; no file is created.
std::string DraftFolder::newManifest(const std::string& screen) {
    return screen + "-" + UuidUtil::create() + std::string(ManifestExtension);
}

std::vector<std::uint8_t> DraftFolder::manifestBytes(const std::shared_ptr<Snapshot>& picture) {
    const std::string text = StoredValueJson::write(StoredValue(picture), aliases());
    return {text.begin(), text.end()};
}

// Returns copies, so the names outlive the picture they came from. The sweep spares what is listed
// here and drop deletes it, so both depend on this list being complete.
std::vector<std::string> DraftFolder::filesOf(const Snapshot& picture) {
    std::vector<std::string> names;
    for (const auto& file : picture.files()) names.push_back(file.name);
    return names;
}

void DraftFolder::remove(const std::string& manifest, const std::vector<std::string>& files) {
    if (!manifest.empty()) removeFile(manifest);
    for (const auto& file : files) removeFile(file);
}

void DraftFolder::drop(const Draft& draft, const std::string& why) {
    kestrel::Log::line("Draft dropped: " + draft.manifest + ": " + why);
    remove(draft.manifest, filesOf(*draft.picture));
}

// Must not run while a draft is being written: its pixel files come before the manifest and would
// look like leftovers.
void DraftFolder::sweep() {
    const auto names = fileNames();
    std::set<std::string> named;
    for (const auto& name : names) {
        if (!isManifest(name)) continue;
        try {
            // Every manifest is read before any pixel file is judged, because the one naming a
            // file may come later in the list. A manifest dropped here adds no names, so its pixel
            // files go in the same sweep unless another manifest names them.
            for (const auto& file : filesOf(*readManifest(name))) named.insert(file);
        } catch (const std::exception& error) {
            dropUnreadable(name, error);
        }
    }
    // What a killed write left: its temporary file, or pixel files whose manifest never came.
    for (const auto& name : names)
        if (!isManifest(name) && !named.contains(name)) removeFile(name);
}

}  // namespace smudge

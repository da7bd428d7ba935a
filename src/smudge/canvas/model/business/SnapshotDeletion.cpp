/*
 * Deletes a saved picture in two stages, so that an interruption between them loses no track of
 * its files. First one storage call writes the shortened gallery list, notes the picture's files
 * and removes its record. Then sweep deletes the noted files and keeps notes only for those still
 * there. Because the notes are stored, a later sweep can finish what an earlier one could not.
 */
#include "smudge/canvas/model/business/SnapshotDeletion.h"

#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/IStorage.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace smudge {
namespace {

// A missing value, or one that is not a list, counts as no notes.
StoredValue::List notedFiles(IStorage& storage) {
    const auto noted = storage.getObject(SnapshotDeletion::DeletedFilesKey);
    return noted.list() ? *noted.list() : StoredValue::List{};
}

// The file a note names, only within the picture folders.
std::optional<Snapshot::File> fileOf(const StoredValue& note) {
    if (!note.text()) return std::nullopt;
    const std::string& text = *note.text();
    // Splits at the first slash, the one remove puts between folder and name; any later slash
    // stays in the name.
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    Snapshot::File file{text.substr(0, slash), text.substr(slash + 1)};
    // Notes come from storage, so the folder is compared with the two known ones before anything
    // is deleted in it.
    if (file.folder != Constants::ThumbnailFolder && file.folder != Constants::ContentFolder)
        return std::nullopt;
    return file;
}

}  // namespace

bool SnapshotDeletion::remove(IStorage& storage, const SnapshotSummary& summary,
                              const std::vector<std::shared_ptr<SnapshotSummary>>& remaining) {
    auto record = storage.getObject(summary.id).record<Snapshot>();
    // A record that carries another id is not taken for this picture's: its files are not noted
    // and it stays in the storage.
    if (record && record->id != summary.id) record.reset();
    // A picture listed again from its files after the store was lost has no record.
    const std::vector<Snapshot::File> files =
        record ? record->files()
               : std::vector<Snapshot::File>{{Constants::ThumbnailFolder, summary.thumbnail}};
    // The new notes are added to those still waiting, because saving the list replaces the stored
    // one.
    auto noted = notedFiles(storage);
    for (const auto& file : files) noted.emplace_back(file.folder + "/" + file.name);
    std::vector<std::string> removals;
    if (record) removals.push_back(summary.id);
    // No file is touched until this has succeeded. On failure the caller gets false and the
    // picture's files are still in place.
    if (!storage.saveObjectsAndRemove({{Constants::SnapshotSummaryListKey, StoredValue(remaining)},
                                       {DeletedFilesKey, StoredValue(noted)}},
                                      removals))
        return false;
    sweep(storage);
    // True means the picture has left the gallery list; a file that could not be deleted yet stays
    // noted and does not change the result.
    return true;
}

void SnapshotDeletion::sweep(IStorage& storage) {
    const auto noted = notedFiles(storage);
    if (noted.empty()) return;
    StoredValue::List left;
    for (const auto& note : noted) {
        const auto file = fileOf(note);
        // A note that cannot be read is not carried over, so it disappears when the list is next
        // written.
        if (!file) continue;
        Snapshot::deleteFile(file->folder, file->name);
        std::error_code ec;
        // Asks the disk rather than deleteFile, which returns nothing. A name that is not plain
        // would be refused on every sweep, so its note is dropped instead of being kept for good.
        if (BitmapDataUtil::isPlainFileName(file->name) &&
            std::filesystem::exists(BitmapDataUtil::filePath(file->folder, file->name), ec))
            left.push_back(note);
    }
    // Equal sizes mean that no note was settled, so the storage is not written. With three notes
    // and one file still there, the log says 2 and a list of one is saved.
    if (left.size() == noted.size()) return;
    kestrel::Log::line("Removed the files of deleted pictures: " +
                       std::to_string(noted.size() - left.size()));
    if (left.empty())
        storage.deleteObject(DeletedFilesKey);
    else
        storage.saveObject(DeletedFilesKey, StoredValue(std::move(left)));
}

}  // namespace smudge

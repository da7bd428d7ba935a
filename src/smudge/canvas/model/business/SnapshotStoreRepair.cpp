#include "smudge/canvas/model/business/SnapshotStoreRepair.h"

#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/SnapshotDeletion.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/storage/IStorage.h"
#include "smudge/storage/StoredValueJson.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/DateUtil.h"
#include "smudge/utils/UuidUtil.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace smudge {
namespace {

constexpr const char* PictureFolders[] = {Constants::ThumbnailFolder, Constants::ContentFolder};

// The regular files of a picture folder; none when it is missing.
std::vector<std::filesystem::path> filesIn(const char* folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(BitmapDataUtil::filePath(folder, ""), ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    return files;
}

void removeFile(const std::filesystem::path& file, const char* why) {
    std::error_code ec;
    if (std::filesystem::remove(file, ec)) {
        kestrel::Log::line(std::string("Removed ") + why + ": " + file.string());
    } else if (ec) {
        kestrel::Log::line(std::string("Cannot remove ") + why + " " + file.string() + ": " + ec.message());
    }
}

// A thumbnail that reads whole: one with its size in its header, or one of this screen's size
// written before files had a header.
bool readsAsThumbnail(const std::string& name) {
    try {
        return BitmapDataUtil::getFromByteArrayFile(Constants::ThumbnailFolder, name,
                                                    SnapshotManager::thumbnailBounds()) != nullptr;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The names that list entries set aside for their shape still give, by thumbnail.
std::map<std::string, std::string> namesKeptAside(IStorage& storage) {
    std::map<std::string, std::string> names;
    const auto keptAside = storage.getObject(SnapshotSummaryList::UnreadableEntriesKey);
    if (const auto* entries = keptAside.list())
        for (const auto& entry : *entries) {
            if (!entry.text()) continue;
            const auto thumbnail = StoredValueJson::textField(*entry.text(), "thumbnail");
            const auto name = StoredValueJson::textField(*entry.text(), "name");
            if (thumbnail && name) names.emplace(*thumbnail, *name);
        }
    return names;
}

}  // namespace

void SnapshotStoreRepair::atStart(IStorage& storage, const Start& start) {
    // A store that another program holds or that cannot be written is left as it is, and so
    // are the files while another app may be writing some.
    const bool writable = start.health == StoreHealth::Whole || start.health == StoreHealth::Replaced;
    if (!writable || !start.soleInstance) return;
    removePartialFiles();
    SnapshotDeletion::sweep(storage);
    listAgain(storage);
}

void SnapshotStoreRepair::removePartialFiles() {
    for (const char* folder : PictureFolders)
        for (const auto& file : filesIn(folder)) {
            const std::string name = file.filename().string();
            if (name.size() > 6 && name.front() == '.' && name.ends_with(".part"))
                removeFile(file, "half-written file");
        }
}

void SnapshotStoreRepair::listAgain(IStorage& storage) {
    auto list = SnapshotSummaryList::read(storage);
    const std::size_t listed = list.size();
    std::set<std::string> ids;
    std::set<std::string> thumbnails;
    for (const auto& summary : list) {
        ids.insert(summary->id);
        thumbnails.insert(summary->thumbnail);
    }
    // Records that no entry lists: read back from a damaged store, or named by an entry of the
    // wrong shape that was set aside.
    for (const auto& key : storage.keys()) {
        if (key == Constants::SnapshotSummaryListKey || SnapshotSummaryList::isKeptAsideKey(key) ||
            ids.contains(key))
            continue;
        auto record = storage.getObject(key).record<Snapshot>();
        if (!record || record->id != key || thumbnails.contains(record->thumbnail)) continue;
        list.push_back(std::make_shared<SnapshotSummary>(record->id, record->date, record->name,
                                                         record->thumbnail, record->painterScreen()));
        thumbnails.insert(record->thumbnail);
    }
    // Pictures whose records are lost (a store made anew, emptied, or put back from an older
    // copy): shown and deletable, though they cannot be reopened for painting.
    const auto keptNames = namesKeptAside(storage);
    for (const auto& file : filesIn(Constants::ThumbnailFolder)) {
        std::error_code ec;
        const std::string name = file.filename().string();
        if (file.extension() != ".ba" || thumbnails.contains(name) || !readsAsThumbnail(name)) continue;
        const auto when = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file, ec)));
        const auto kept = keptNames.find(name);
        list.push_back(std::make_shared<SnapshotSummary>(UuidUtil::create(), DateUtil::toCanonical(when),
                                                         kept != keptNames.end() ? kept->second : "", name,
                                                         ""));
    }
    if (list.size() == listed) return;
    // Canonical dates sort as text; the newest first, as saved.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->date > b->date; });
    if (storage.saveObject(Constants::SnapshotSummaryListKey, StoredValue(list))) {
        kestrel::Log::line("Listed again from their records and thumbnails: " +
                           std::to_string(list.size() - listed) + " pictures");
    } else {
        kestrel::Log::line("Pictures not listed again: the store cannot be written");
    }
}

}  // namespace smudge

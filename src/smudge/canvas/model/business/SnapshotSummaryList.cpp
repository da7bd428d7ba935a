/*
 * Reads the gallery list lazily and repairs it on the way. The constructor fetches the raw
 * entries, or rebuilds the whole list from the snapshot records when it is unreadable. After that
 * readUpTo() turns raw entries into summaries in stored order, moving next_ through stored_ and
 * appending to read_. An entry that fails goes to recover(), which uses the record it names or
 * else hands the text to keepAside(). Repaired entries live only in memory until a caller saves
 * the list, whereas a rebuilt list is saved at once if the old one could be copied.
 */
#include "smudge/canvas/model/business/SnapshotSummaryList.h"

#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/IStorage.h"
#include "smudge/storage/StoredValueJson.h"
#include "smudge/utils/DateUtil.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>

namespace smudge {
namespace {

// The closing dot matters: the list's own key does not start with this prefix, so it is not taken
// for a kept-aside one.
std::string keptAsidePrefix() { return std::string(Constants::SnapshotSummaryListKey) + ".unreadable."; }

}  // namespace

bool SnapshotSummaryList::isKeptAsideKey(const std::string& key) {
    return key.rfind(keptAsidePrefix(), 0) == 0;
}

std::vector<std::shared_ptr<SnapshotSummary>> SnapshotSummaryList::read(IStorage& storage) {
    SnapshotSummaryList list(storage);
    return std::move(list.all());
}

SnapshotSummaryList::SnapshotSummaryList(IStorage& storage) : storage_(&storage) {
    auto stored = storage.getListEntries(Constants::SnapshotSummaryListKey);
    // A rebuilt list goes straight into read_ and leaves stored_ empty, so readUpTo() has nothing
    // more to do.
    if (stored.unreadable)
        read_ = rebuild(storage);
    else
        stored_ = std::move(stored.entries);
}

void SnapshotSummaryList::readUpTo(std::size_t count) {
    // next_ moves on for every entry, read_ grows only for usable ones. With three stored entries
    // and the second beyond recovery, a count of 3 ends with next_ at 3 and read_ holding 2.
    for (; read_.size() < count && next_ < stored_.size(); ++next_) {
        std::shared_ptr<SnapshotSummary> summary;
        try {
            summary = stored_.read(next_).record<SnapshotSummary>();
        } catch (const std::exception&) {
            // Damaged text, an alias nobody registered or a field of the wrong kind.
        }
        // An entry without an id opens nothing: it is damaged like the others.
        if (!summary || summary->id.empty()) summary = recover(stored_.text(next_));
        if (summary) read_.push_back(std::move(summary));
    }
}

std::shared_ptr<SnapshotSummary> SnapshotSummaryList::recover(std::string_view entry) {
    if (const auto id = StoredValueJson::textField(entry, "id")) {
        // The record must carry the id it was looked up by; otherwise the entry would point at
        // another picture.
        if (auto record = storage_->getObject(*id).record<Snapshot>(); record && record->id == *id) {
            // The gallery may have renamed the picture: the entry's own name wins where it reads.
            const auto name = StoredValueJson::textField(entry, "name").value_or(record->name);
            kestrel::Log::line("Gallery list: a damaged entry made again from its record " + *id);
            return std::make_shared<SnapshotSummary>(record->id, record->date, name, record->thumbnail,
                                                     record->painterScreen());
        }
    }
    keepAside(entry);
    return nullptr;
}

void SnapshotSummaryList::keepAside(std::string_view entry) {
    StoredValue::List kept;
    const auto stored = storage_->getObject(UnreadableEntriesKey);
    if (const auto* list = stored.list()) kept = *list;
    // A damaged entry stays in the stored list until that list is saved again, so each opening may
    // meet it anew; comparing the whole text stops it piling up.
    const bool known = std::any_of(kept.begin(), kept.end(), [entry](const StoredValue& value) {
        return value.text() && *value.text() == entry;
    });
    if (!known) kept.emplace_back(std::string(entry));
    const bool keptAside = known || storage_->saveObject(UnreadableEntriesKey, StoredValue(std::move(kept)));
    kestrel::Log::line(
        std::string("Gallery list: a damaged entry left out, ") +
        (keptAside ? "kept under " + std::string(UnreadableEntriesKey) : "and it cannot be kept"));
}

std::vector<std::shared_ptr<SnapshotSummary>>& SnapshotSummaryList::all() {
    // size() is taken before reading starts; entries left out on the way make it too high, and the
    // loop then ends because the stored entries run out.
    readUpTo(size());
    return read_;
}

std::vector<std::shared_ptr<SnapshotSummary>> SnapshotSummaryList::rebuild(IStorage& storage) {
    const auto keys = storage.keys();
    const std::set<std::string> taken(keys.begin(), keys.end());
    const std::string base = keptAsidePrefix() + DateUtil::toCanonical(std::chrono::system_clock::now());
    std::string aside = base;
    // A second rebuild with the same stamp must not replace the first copy: if the base key is
    // taken, "-2" is tried, then "-3" and so on.
    for (int n = 2; taken.contains(aside); ++n) aside = base + "-" + std::to_string(n);
    // Never overwritten: were the copy to fail, the list stays unreadable and is rebuilt again.
    const bool keptAside = storage.copyObject(Constants::SnapshotSummaryListKey, aside);

    std::vector<std::shared_ptr<SnapshotSummary>> list;
    for (const auto& key : keys) {
        auto record = storage.getObject(key).record<Snapshot>();
        // Keys also name values that are not pictures; only a snapshot stored under its own id is
        // listed.
        if (!record || record->id != key) continue;
        list.push_back(std::make_shared<SnapshotSummary>(record->id, record->date, record->name,
                                                         record->thumbnail, record->painterScreen()));
    }
    // Canonical dates sort as text; the newest first, as saved.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->date > b->date; });
    kestrel::Log::line("Gallery list unreadable, rebuilt from " + std::to_string(list.size()) +
                       " records; the old one kept under " + (keptAside ? aside : std::string("(not kept)")));
    if (keptAside) storage.saveObject(Constants::SnapshotSummaryListKey, StoredValue(list));
    return list;
}

}  // namespace smudge

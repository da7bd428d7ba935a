/*
 * Holds what all saved pictures share: identity, stored fields, shared pages and the files they
 * own. Deletion rests on files(), which each kind of record can extend; dispose walks that list
 * and hands each entry to deleteFile. The shared pages are kept as one text and converted on
 * reading and writing.
 */
#include "smudge/canvas/model/business/Snapshot.h"

#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/storage/RecordFields.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/DateUtil.h"
#include "smudge/utils/UuidUtil.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace smudge {

void Snapshot::init() {
    id = UuidUtil::create();
    date = DateUtil::toCanonical(std::chrono::system_clock::now());
}

void Snapshot::fields(RecordFields& f) {
    f.field("id", id);
    f.field("date", date);
    f.field("name", name);
    f.field("thumbnail", thumbnail);
    f.field("picture", picture);
    f.field("sharedPages", sharedPages);
}

std::vector<Snapshot::SharedPage> Snapshot::sharedPageList() const {
    std::vector<SharedPage> pages;
    if (!sharedPages) return pages;
    std::istringstream lines(*sharedPages);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        SharedPage page;
        std::string extra;
        // A line counts only with exactly two words, so an empty line, a lone address or a line
        // with a third word is passed over while the others are still read.
        if (words >> page.address >> page.deleteToken && !(words >> extra)) pages.push_back(std::move(page));
    }
    return pages;
}

void Snapshot::setSharedPages(const std::vector<SharedPage>& pages) {
    if (pages.empty()) {
        sharedPages.reset();
        return;
    }
    std::string text;
    // Neither part may contain white space, or sharedPageList would find more than two words and
    // drop the page.
    for (const auto& page : pages) text += page.address + " " + page.deleteToken + "\n";
    sharedPages = text;
}

std::vector<Snapshot::File> Snapshot::files() const {
    std::vector<File> all;
    if (!thumbnail.empty()) all.push_back({Constants::ThumbnailFolder, thumbnail});
    if (!picture.empty()) all.push_back({Constants::ContentFolder, picture});
    return all;
}

void Snapshot::dispose() {
    // The call is virtual, so files added by a derived record are deleted too.
    for (const auto& file : files()) deleteFile(file.folder, file.name);
}

void Snapshot::deleteFile(const std::filesystem::path& folder, const std::string& fileName) {
    if (!BitmapDataUtil::isPlainFileName(fileName)) return;
    auto file = BitmapDataUtil::filePath(folder.string(), fileName);
    std::error_code ec;
    // A missing file is nothing to report, and a folder of that name is left alone.
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // A false result without an error means the file was already gone; only a real failure is
    // logged.
    if (!std::filesystem::remove(file, ec) && ec) {
        kestrel::Log::line("Snapshot: cannot delete " + file.string() + ": " + ec.message());
    }
}

}  // namespace smudge

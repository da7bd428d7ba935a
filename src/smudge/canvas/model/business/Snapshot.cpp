#include "smudge/canvas/model/business/Snapshot.h"

#include "host/DeviceFacts.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/services/RecordFields.h"
#include "smudge/utils/DateUtil.h"
#include "smudge/utils/UuidUtil.h"

#include <chrono>
#include <filesystem>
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
}

void Snapshot::dispose() {
    deleteFile(Constants::ThumbnailFolder, thumbnail);
    deleteFile(Constants::ContentFolder, picture);
}

void Snapshot::deleteFile(const std::filesystem::path& folder, const std::string& fileName) {
    std::filesystem::path name(fileName);
    if (fileName.empty() || name != name.filename() || fileName == "." || fileName == "..") return;
    auto file = std::filesystem::path(host::DeviceFacts::current().storageDir) / folder / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    if (!std::filesystem::remove(file, ec) && ec) {
        kestrel::Log::line("Snapshot: cannot delete " + file.string() + ": " + ec.message());
    }
}

}  // namespace smudge

/*
 * Holds one gallery entry as plain text fields and names those fields for the store.
 */
#include "smudge/canvas/model/business/SnapshotSummary.h"

#include "smudge/storage/RecordFields.h"

namespace smudge {

SnapshotSummary::SnapshotSummary(std::string id, std::string date, std::string name, std::string thumbnail,
                                 std::string screen)
    : id(std::move(id)),
      date(std::move(date)),
      name(std::move(name)),
      thumbnail(std::move(thumbnail)),
      screen(std::move(screen)) {}

// SnapshotSummaryList looks up "id" and "name" in the raw text of damaged entries, so these names
// must stay the same in both places.
void SnapshotSummary::fields(RecordFields& f) {
    f.field("id", id);
    f.field("date", date);
    f.field("name", name);
    f.field("thumbnail", thumbnail);
    f.field("screen", screen);
}

}  // namespace smudge

#pragma once

#include "smudge/storage/Record.h"

#include <string>

namespace smudge {

// The gallery's entry for one saved picture, so that the gallery can show and order the pictures
// without reading every record. Only `name` changes after saving (renaming in the gallery).
class SnapshotSummary final : public Record {
public:
    explicit SnapshotSummary(std::string id = {}, std::string date = {}, std::string name = {},
                             std::string thumbnail = {}, std::string screen = {});

    void fields(RecordFields& fields) override;

    std::string id;  // the storage key of the full record
    std::string date;
    std::string name;
    std::string thumbnail;  // file name in the thumbnail folder
    std::string screen;     // the painter screen that made the picture, such as "CollageScreen"
};

}  // namespace smudge

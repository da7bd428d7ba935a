#pragma once

#include "kestrel/IDisposable.h"
#include "smudge/storage/Record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace smudge {

// A saved picture: the record that says how to rebuild its canvas and names its files in the
// app's storage directory. The record owns those files: disposing it deletes them (the stored
// record itself is left to the caller).
class Snapshot : public Record, public kestrel::IDisposable {
public:
    // Gives a new record its identity: a fresh UUID and the current local time. A record read
    // back from the storage keeps the ones it was saved with.
    void init();

    // One file of the record: its folder in the app's storage directory and its name there.
    struct File {
        std::string folder;
        std::string name;
    };
    // Every file the record names, in the order they are written: the thumbnail, the picture,
    // then whatever the kind of record adds. Names that are not set are left out.
    virtual std::vector<File> files() const;
    // The painter screen that reopens the record, told from its kind and its contents, for a
    // gallery list rebuilt from the records.
    virtual std::string painterScreen() const = 0;

    void fields(RecordFields& fields) override;
    // Deletes every file of the record that exists, in the order of files().
    void dispose() override;

    std::string id;         // also the storage key of the record
    std::string date;       // canonical text of DateUtil
    std::string name;       // as typed when saving; renaming changes only the gallery entry
    std::string thumbnail;  // raw pixel file in the thumbnail folder
    std::string picture;    // JPEG file in the content folder
    // Every page the picture was shared at whose server gave a delete token, a line each:
    // ADDRESS TOKEN. Absent in records from before tokens, and for a picture never shared.
    std::optional<std::string> sharedPages;

    // One page the picture is shared at, and the token that takes it down.
    struct SharedPage {
        std::string address;
        std::string deleteToken;
    };
    // The pages of sharedPages; lines that are not an address and a token are left out.
    std::vector<SharedPage> sharedPageList() const;
    void setSharedPages(const std::vector<SharedPage>& pages);

    // Deletes a file of a picture when it exists. Only a plain file name is used, so a damaged
    // record can never make this delete a folder or anything outside it.
    static void deleteFile(const std::filesystem::path& folder, const std::string& fileName);

protected:
    Snapshot() = default;
};

}  // namespace smudge

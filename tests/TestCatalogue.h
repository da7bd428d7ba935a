#pragma once

#include "text/Catalogue.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace text::testing {

using Translations = std::vector<std::pair<std::string, std::string>>;

// A folder of catalogues of its own, gone with the object. Each is new: gettext keeps a catalogue
// it has read for the whole run, so a test never writes over one that another test read.
class CatalogueFolder {
public:
    CatalogueFolder() {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                ("smudge-catalogues-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(path_);
    }
    ~CatalogueFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    std::string path() const { return path_.string(); }

    // LANG/LC_MESSAGES/smudge.mo holding these translations, as msgfmt builds the app's own.
    void add(const std::string& language, const Translations& translations) const {
        const auto po = path_ / (language + ".po");
        std::ofstream out(po);
        out << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        for (const auto& [source, translated] : translations)
            out << "msgid \"" << source << "\"\nmsgstr \"" << translated << "\"\n\n";
        out.close();
        const auto mo = text::Catalogue::catalogueFile(language, path_.string());
        std::filesystem::create_directories(std::filesystem::path(mo).parent_path());
        const std::string command =
            std::string(SMUDGE_MSGFMT) + " --check -o '" + mo + "' '" + po.string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("msgfmt failed: " + command);
    }

private:
    std::filesystem::path path_;
};

}  // namespace text::testing

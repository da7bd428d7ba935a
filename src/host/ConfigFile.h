#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The settings a parent or a school makes without rebuilding the app, in the freedesktop places:
// the user's file ($XDG_CONFIG_HOME, by default ~/.config, then <app id>/smudge.conf) over the
// system's ($XDG_CONFIG_DIRS, by default /etc/xdg, the same relative path), which a school
// installs for every user. Keys are "group/key", written in the files as
//
//     [share]
//     web_host=http://192.168.1.20:8080
//
// A value missing from the user's file comes from the first system file that holds it. Only the
// user's file is ever written, and a file that is missing or unreadable holds no values, nor does
// anything but a plain file of at most `MaxFileBytes` (with a log line).
class ConfigFile {
public:
    static constexpr const char* FileName = "smudge.conf";
    // Settings take a few lines: anything larger is no settings file.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    ConfigFile(std::string userFile, std::vector<std::string> systemFiles);
    // The files of the app with this id, where the environment puts them.
    static ConfigFile forApp(const std::string& appId);

    std::optional<std::string> value(const std::string& key) const;
    // Writes the user's file; false when it cannot be written (the value is then not kept).
    bool setValue(const std::string& key, const std::string& value);

    const std::string& userFile() const { return userFile_; }
    const std::vector<std::string>& systemFiles() const { return systemFiles_; }

private:
    std::string userFile_;
    std::vector<std::string> systemFiles_;  // the most important first
};

}  // namespace host

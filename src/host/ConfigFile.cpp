/*
 * Looks settings up in INI files and writes them back to the user's one. A lookup asks the user's
 * file first and then the system files in order, stopping at the first that holds the key. Both
 * reading and writing pass through one check of the file before QSettings touches it. No values
 * are cached here, so each lookup checks and opens the files again.
 */
#include "host/ConfigFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace host {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Whether the file may be read for settings. Only a plain file of a sane size is: the parser
// reads a file whole, and a huge file, a pipe or a device would take the memory or hang the start.
bool readable(const std::string& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file is the normal case and ends here without a log line. The status follows
    // symbolic links, so a link to a plain file passes the next test.
    if (ec || status.type() == std::filesystem::file_type::not_found) return false;
    if (status.type() != std::filesystem::file_type::regular) {
        std::cerr << "ConfigFile: " << file << " is not a plain file; its settings are ignored\n";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || !QFileInfo(QString::fromStdString(file)).isReadable()) {
        std::cerr << "ConfigFile: " << file << " cannot be read; its settings are ignored\n";
        return false;
    }
    if (size > ConfigFile::MaxFileBytes) {
        std::cerr << "ConfigFile: " << file << " holds " << size << " bytes, more than settings take ("
                  << ConfigFile::MaxFileBytes << "); its settings are ignored\n";
        return false;
    }
    return true;
}

// An empty value that is present still counts as found and hides those in later files; only a
// missing key, a refused file or a parse error lets the search go on.
std::optional<std::string> valueIn(const std::string& file, const QString& key) {
    if (!readable(file)) return std::nullopt;
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.contains(key)) return std::nullopt;
    return settings.value(key).toString().toStdString();
}

}  // namespace

ConfigFile::ConfigFile(std::string userFile, std::vector<std::string> systemFiles)
    : userFile_(std::move(userFile)), systemFiles_(std::move(systemFiles)) {}

ConfigFile ConfigFile::forApp(const std::string& appId) {
    const std::string relative = "/" + appId + "/" + FileName;
    std::string userDir = environment("XDG_CONFIG_HOME");
    if (userDir.empty()) userDir = environment("HOME") + "/.config";

    std::vector<std::string> systemFiles;
    const QString systemDirs = QString::fromStdString(environment("XDG_CONFIG_DIRS"));
    for (const QString& dir : systemDirs.split(':', Qt::SkipEmptyParts))
        systemFiles.push_back(dir.toStdString() + relative);
    // An unset variable and one holding only colons both end here, since empty parts are skipped;
    // "/a::/b" gives two files, /a's first.
    if (systemFiles.empty()) systemFiles.push_back("/etc/xdg" + relative);
    return ConfigFile(userDir + relative, std::move(systemFiles));
}

std::optional<std::string> ConfigFile::value(const std::string& key) const {
    const QString qtKey = QString::fromStdString(key);
    if (auto own = valueIn(userFile_, qtKey)) return own;
    for (const auto& file : systemFiles_)
        if (auto shared = valueIn(file, qtKey)) return shared;
    return std::nullopt;
}

bool ConfigFile::setValue(const std::string& key, const std::string& value) {
    const QString path = QString::fromStdString(userFile_);
    // Writing merges the file's other settings in: one that is refused for reading is left as it is.
    std::error_code ec;
    if (std::filesystem::exists(userFile_, ec) && !readable(userFile_)) return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Writes now rather than in the destructor, so that the status below tells whether the value
    // reached the file.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace host

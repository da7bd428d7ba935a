/*
 * Checks how a setting is looked up in a user file and an ordered list of system files, and how a
 * new value goes to the user file alone. Most tests write small files into the fixture's temporary
 * folder, build a ConfigFile over their paths and ask for names of the form section/key. The last
 * one sets environment variables of the process instead and looks only at the paths that come out.
 */
#include "host/ConfigFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>

using host::ConfigFile;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& relative) const { return dir.path().toStdString() + "/" + relative; }

    // Makes the parent folder first: section with 0 and -2 cuts the last part, so home/smudge.conf
    // needs home. An existing file is emptied by WriteOnly. A failed ASSERT leaves only this
    // helper, not the calling test.
    void write(const std::string& relative, const std::string& text) const {
        QDir().mkpath(QString::fromStdString(path(relative)).section('/', 0, -2));
        QFile file(QString::fromStdString(path(relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    QTemporaryDir dir;
};

// Precedence works key by key, not file by file: user.conf has no sound section, so the search
// goes on to school.conf, whose false hides the true of vendor.conf.
TEST_F(ConfigFileTest, TheUserFileWinsOverTheSystemFilesInTheirOrder) {
    write("user.conf", "[share]\nweb_host=http://user\n");
    write("school.conf", "[share]\nweb_host=http://school\n[sound]\nenabled=false\n");
    write("vendor.conf", "[sound]\nenabled=true\n[other]\nkey=vendor\n");
    ConfigFile config(path("user.conf"), {path("school.conf"), path("vendor.conf")});

    EXPECT_EQ(config.value("share/web_host"), "http://user");
    EXPECT_EQ(config.value("sound/enabled"), "false");
    EXPECT_EQ(config.value("other/key"), "vendor");
    EXPECT_EQ(config.value("share/missing"), std::nullopt);
}

TEST_F(ConfigFileTest, MissingOrUnreadableFilesHoldNoValues) {
    write("garbage.conf", std::string("\x00\xff[[[=\n", 7));
    ConfigFile config(path("absent.conf"), {path("garbage.conf"), path("no/such/dir.conf")});
    EXPECT_EQ(config.value("share/web_host"), std::nullopt);
}

TEST_F(ConfigFileTest, OnlyAPlainFileOfASaneSizeIsRead) {
    const std::string setting = "[sound]\nenabled=false\n";
    struct Case {
        const char* what;
        // Changes the file after the setting was written to it, so each case starts from the same
        // readable content. Growing a file adds null bytes behind the text, which leaves the size
        // as the only difference between the first two cases.
        std::function<void(const std::string&)> make;
        bool read;
    };
    const Case cases[] = {
        {"a file at the limit",
         [](const std::string& f) { std::filesystem::resize_file(f, ConfigFile::MaxFileBytes); }, true},
        {"a file one byte beyond it",
         [](const std::string& f) { std::filesystem::resize_file(f, ConfigFile::MaxFileBytes + 1); }, false},
        // Read, a pipe nobody writes to would hold the start for ever.
        {"a pipe",
         [](const std::string& f) {
             // mkfifo fails when the path already exists, so the plain file has to go first.
             std::filesystem::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("home/smudge.conf", setting);
        const auto file = path("home/smudge.conf");
        c.make(file);
        ConfigFile config(file, {});
        EXPECT_EQ(config.value("sound/enabled"), c.read ? std::optional<std::string>("false") : std::nullopt);
        // A file refused for reading is not written over either.
        const auto type = std::filesystem::status(file).type();
        // A pipe has no file size to ask for, and file_size would throw, so 0 takes its place on
        // both sides of the comparison.
        const auto size = type == std::filesystem::file_type::regular ? std::filesystem::file_size(file) : 0;
        EXPECT_EQ(config.setValue("sound/enabled", "true"), c.read);
        EXPECT_EQ(std::filesystem::status(file).type(), type);
        // An accepted file may change its size through setValue; only a refused one has to keep
        // it.
        if (!c.read) {
            EXPECT_EQ(type == std::filesystem::file_type::regular ? std::filesystem::file_size(file) : 0,
                      size);
        }
        // A pipe left here would make the next write() wait for a reader.
        std::filesystem::remove(file);
    }
}

TEST_F(ConfigFileTest, AWrittenValueIsReadBackAndLeavesTheSystemFileAlone) {
    write("school.conf", "[sound]\nenabled=true\n");
    // The folders home/app do not exist yet, so setValue has to create them.
    ConfigFile config(path("home/app/smudge.conf"), {path("school.conf")});

    ASSERT_TRUE(config.setValue("sound/enabled", "false"));
    // A new ConfigFile is built so that the value comes from the disk and not from anything the
    // first object holds.
    EXPECT_EQ(ConfigFile(config.userFile(), config.systemFiles()).value("sound/enabled"), "false");
    EXPECT_EQ(ConfigFile(path("other.conf"), {path("school.conf")}).value("sound/enabled"), "true");
}

TEST_F(ConfigFileTest, AUserFileThatCannotBeWrittenSaysSo) {
    // A plain file in the place of a parent folder stops the write even for root, which missing
    // permissions would not.
    write("blocker", "a file where a folder should be");
    ConfigFile config(path("blocker/app/smudge.conf"), {});
    EXPECT_FALSE(config.setValue("sound/enabled", "false"));
}

TEST_F(ConfigFileTest, TheEnvironmentPlacesTheFiles) {
    struct Case {
        const char* configHome;
        const char* configDirs;
        std::string user;
        std::vector<std::string> system;
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const Case cases[] = {
        {"/x/cfg", "/a:/b", "/x/cfg/id/smudge.conf", {"/a/id/smudge.conf", "/b/id/smudge.conf"}},
        {nullptr, nullptr, home + "/.config/id/smudge.conf", {"/etc/xdg/id/smudge.conf"}},
        {"", ":", home + "/.config/id/smudge.conf", {"/etc/xdg/id/smudge.conf"}},
    };
    // Copied into strings, since a later setenv may invalidate what getenv returned. The loop uses
    // EXPECT, so a failed case still reaches the lines that set the variables again.
    const std::string savedHome = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string savedDirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "";
    for (const auto& c : cases) {
        // Null means unset and "" means set but empty; both lead to the folder under HOME. A list
        // of only ":" has no usable entry and falls back to /etc/xdg.
        c.configHome ? setenv("XDG_CONFIG_HOME", c.configHome, 1) : unsetenv("XDG_CONFIG_HOME");
        c.configDirs ? setenv("XDG_CONFIG_DIRS", c.configDirs, 1) : unsetenv("XDG_CONFIG_DIRS");
        const auto config = ConfigFile::forApp("id");
        EXPECT_EQ(config.userFile(), c.user);
        EXPECT_EQ(config.systemFiles(), c.system);
    }
    setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
}

}  // namespace

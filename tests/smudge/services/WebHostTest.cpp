#include "smudge/services/WebHost.h"

#include "host/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>

namespace smudge::testing {
namespace {

// Sets an environment variable for the test's span, or unsets it, and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void writeSettings(const std::filesystem::path& file, const std::optional<std::string>& webHost) {
    std::filesystem::remove(file);
    if (!webHost) return;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[share]\nweb_host=" << *webHost << "\n";
}

TEST(WebHostTest, TheFlagThenTheEnvironmentThenTheUsersFileThenTheSystemsThenTheBuild) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    ScopedVariable home("XDG_CONFIG_HOME", (root / "home").string());
    ScopedVariable system("XDG_CONFIG_DIRS", (root / "school").string());
    const auto config = host::ConfigFile::forApp("com.smudgery.smudge");
    const std::filesystem::path userFile = root / "home/com.smudgery.smudge/smudge.conf";
    const std::filesystem::path systemFile = root / "school/com.smudgery.smudge/smudge.conf";
    ASSERT_EQ(config.userFile(), userFile.string());

    using Maybe = std::optional<std::string>;
    const Maybe none;
    struct Case {
        const char* what;
        Maybe flag, variable, user, system;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"every source", "http://flag:1", "http://env:2", "http://user:3", "http://school:4",
         "http://flag:1"},
        {"no flag", none, "http://env:2", "http://user:3", "http://school:4", "http://env:2"},
        {"an empty variable", none, "", "http://user:3", "http://school:4", "http://user:3"},
        {"only the files", none, none, "http://user:3", "http://school:4", "http://user:3"},
        {"only the school's file", none, none, none, "https://school.example/smudge/",
         "https://school.example/smudge"},
        {"nothing set", none, none, none, none, WebHost::buildDefault()},
        {"a slip in the flag", "192.168.1.20:8080", "http://env:2", none, none, "http://env:2"},
        {"a password in the variable", none, "http://kid:secret@env:2", none, "http://school:4",
         "http://school:4"},
        {"a slip in the user's file", none, none, "htp://user", "http://school:4", "http://school:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable variable(WebHost::EnvironmentVariable, c.variable);
        writeSettings(userFile, c.user);
        writeSettings(systemFile, c.system);
        EXPECT_EQ(WebHost::resolve(c.flag, config).address(""), c.expected);
    }
}

}  // namespace
}  // namespace smudge::testing

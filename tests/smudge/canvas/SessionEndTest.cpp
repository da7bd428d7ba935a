// SIGTERM, as a session that ends sends it, reaches the running app as a request to end: a clean
// picture ends the app at once with status 0, a changed one is offered for saving first. The
// script comes through a pipe, so the signal arrives while the app waits between two lines.
#include "smudge/canvas/AppProcess.h"
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <cerrno>
#include <sys/stat.h>

namespace smudge::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::minutes(1);

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = std::filesystem::temp_directory_path() / ("smudge-session-" + UuidUtil::create());
        std::filesystem::create_directories(work_);
        // A line written after the app has gone must fail here, not end the test program.
        previousPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        std::signal(SIGPIPE, previousPipeHandler_);
        std::filesystem::remove_all(work_);
    }

    // The writing end of the app's script, once the app has opened it; -1 when it never does.
    int openScript(const std::filesystem::path& pipe, pid_t app) {
        const auto deadline = Clock::now() + Patience;
        while (Clock::now() < deadline) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) return fd;
            int status = 0;
            if (errno != ENXIO || ::waitpid(app, &status, WNOHANG) == app) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    static bool send(int fd, const std::string& lines) {
        return ::write(fd, lines.data(), lines.size()) == ssize_t(lines.size());
    }
    static bool appears(const std::filesystem::path& file) {
        for (const auto deadline = Clock::now() + Patience; Clock::now() < deadline;) {
            if (std::filesystem::exists(file)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string log() const {
        std::ifstream in(work_ / "app.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path work_;

private:
    void (*previousPipeHandler_)(int) = SIG_DFL;
};

TEST_F(SessionEndTest, SigtermAsksAboutAChangedPictureAndEndsAtOnceOverACleanOne) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "clean");
        const auto pipe = work_ / (changed ? "changed.fifo" : "clean.fifo");
        const auto ready = work_ / (changed ? "changed-ready.json" : "clean-ready.json");
        const auto asked = work_ / "asked.json";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const pid_t app = startApp(appBesideTests(), pipe, work_ / "data", work_ / "app.log");
        ASSERT_GT(app, 0);
        const int script = openScript(pipe, app);
        ASSERT_GE(script, 0) << log();

        std::string painting = "wait 3500\nwait 1500\ntap class=Collage\nwait 2500\n";
        if (changed) painting += "tap id=faces\nwait 400\ndrag name=CollageFaces_1 560 380 500\nwait 200\n";
        ASSERT_TRUE(send(script, painting + "tree " + ready.string() + "\n"));
        ASSERT_TRUE(appears(ready)) << log();
        ASSERT_EQ(::kill(app, SIGTERM), 0);

        // Shown the question, the app leaves a tree of it; "No" ends it. Without a question the
        // first frame ends it, and the line meant to fail is never reached.
        std::string rest = "wait 100\n";
        if (changed)
            rest += "expect class=SaveCanvasConfirmationAlert\ntree " + asked.string() +
                    "\ntap name=cancelButton\nwait 100\n";
        send(script, rest + "expect-screen TheAppHasEnded\n");
        ::close(script);
        const int status = waitFor(app);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log();
        EXPECT_EQ(std::filesystem::exists(asked), changed) << log();
    }
}

}  // namespace
}  // namespace smudge::testing

// The app painting in each mode is killed at random instants (and once stopped as a logout stops
// it); at the next start the painter opens on the picture as the last finished change, or the one
// before, left it, and leaving it asks whether to save it.
#include "motion/Random.h"
#include "smudge/canvas/AppProcess.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/PainterLayout.h"

#include <QImage>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace smudge::testing {
namespace {

// Rounds after the first, which runs to its end: the last one ends the app with SIGTERM.
constexpr int KillsPerMode = 8;

struct Mode {
    const char* name;                  // the home tile and the painter's tracking name
    const char* before;                // what comes before the changes: a colour, a photo
    std::vector<const char*> changes;  // each finished by the next line
};

const Mode Modes[] = {
    {"Collage",
     "",
     {"tap id=faces\nwait 400\ndrag name=CollageFaces_1 580 380 500",
      "tap id=eyes\nwait 400\ndrag name=CollageEyes_1@0.25,0.5 560 300 500",
      "tap id=noses\nwait 400\ndrag name=CollageNoses_1 580 400 500",
      "tap id=mouths\nwait 400\ndrag name=CollageMouths_1 580 470 500",
      "tap id=backgroundColors\nwait 400\ntap name=swatch_14\nwait 400",
      "tap id=eyes\nwait 400\ndrag name=CollageEyes_2@0.25,0.5 760 200 500"}},
    {"Splatter",
     "tap id=brush\nwait 600\ntap name=swatch_1\nwait 600",
     {"drag class=Canvas@0.1,0.1 class=Canvas@0.9,0.3 150",
      "drag class=Canvas@0.15,0.85 class=Canvas@0.55,0.6 1500", "hold class=Canvas@0.65,0.55 1200",
      "drag class=Canvas@0.8,0.9 class=Canvas@0.3,0.2 600", "hold class=Canvas@0.2,0.5 600",
      "drag class=Canvas@0.5,0.1 class=Canvas@0.5,0.9 900"}},
    {"Poster",
     "tap id=gallery,class=Tool\nwait 300\npick park.jpg\nsettle\nwait 500\ntap id=brush\nwait 400\n"
     "tap name=swatch_4\nwait 400",
     {"drag class=Canvas@0.2,0.3 class=Canvas@0.7,0.5 600",
      "drag class=Canvas@0.1,0.8 class=Canvas@0.8,0.7 400",
      "drag class=Canvas@0.5,0.1 class=Canvas@0.4,0.9 800",
      "drag class=Canvas@0.9,0.2 class=Canvas@0.6,0.6 300",
      "drag class=Canvas@0.3,0.6 class=Canvas@0.9,0.9 700"}},
    {"Bloom",
     "",
     {"tap id=01\nwait 300\nhold class=Canvas@0.2,0.2 600",
      "tap id=02\nwait 300\nhold class=Canvas@0.4,0.1 1200",
      "tap id=03\nwait 300\nhold class=Canvas@0.6,0.22 300",
      "tap id=01\nwait 300\nhold class=Canvas@0.8,0.3 2000",
      "tap id=02\nwait 300\nhold class=Canvas@0.3,0.35 900",
      "tap id=03\nwait 300\nhold class=Canvas@0.7,0.1 1500"}},
};

// Test names show the mode, not the bytes of its table row.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class DraftKillTest : public CanvasFixture, public ::testing::WithParamInterface<Mode> {
protected:
    // Opens the painter and makes the changes up to `last` (-1: none, 0: what comes before them),
    // each followed by a shot of the stage into `shots` when there is a folder for them. Each
    // change waits for its draft to land, as the time a child's stroke takes lets it.
    // With `stayOpen`, the app stays on the painter after the last change, as at a logout.
    void writePaintScript(const std::filesystem::path& script, int last,
                          const std::optional<std::filesystem::path>& shots, bool stayOpen = false) {
        const Mode& mode = GetParam();
        std::ofstream out(script);
        out << "wait 3500\nwait 1500\ntap class=" << mode.name << "\nwait 3000\n";
        for (int i = 0; i <= last; ++i) {
            out << (i == 0 ? mode.before : mode.changes[std::size_t(i - 1)]) << "\nwait 300\nsettle\n";
            if (shots) out << "shot " << (*shots / (std::to_string(i) + ".png")).string() << "\n";
        }
        if (stayOpen) out << "wait 600000\n";
    }
    // Opens the painter, shoots it, and leaves it, keeping the display tree of the question.
    void writeRestoreScript(const std::filesystem::path& script, const std::filesystem::path& folder) {
        std::ofstream(script) << "wait 3500\nwait 1500\ntap class=" << GetParam().name << "\nwait 3000\nshot "
                              << (folder / "restored.png").string() << "\ntap id=home\nwait 600\ntree "
                              << (folder / "leaving.json").string() << "\nquit\n";
    }
    // Runs `script` to its end on the data folder of `folder`.
    void run(const std::filesystem::path& folder, const std::string& script) {
        const int status = waitFor(startApp(appBesideTests(), folder / (script + ".txt"), folder / "data",
                                            folder / (script + ".log"), {"--seed", "7"}));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text(folder / (script + ".log"));
    }
    std::filesystem::path newFolder(const std::string& name) {
        const auto folder = storage / name;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(SMUDGE_SOURCE_DIR) / "tests/scripts/photos/park.jpg",
                                   folder / "park.jpg");
        writeRestoreScript(folder / "restore.txt", folder);
        return folder;
    }

    // The canvas of a shot; null when the file is missing or cut short by the kill.
    static std::optional<QImage> canvasOf(const std::filesystem::path& shot) {
        QImage image;
        if (!image.load(QString::fromStdString(shot.string()), "PNG")) return std::nullopt;
        const auto layout = PainterLayout::measure();
        return image
            .copy(int(layout.canvasLeft), int(layout.canvasTop), layout.canvasWidth, layout.canvasHeight)
            .convertToFormat(QImage::Format_RGB32);
    }

    static std::string text(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Ends the app with `signal`; one that does not end within ten seconds is killed.
    static void stop(pid_t pid, int signal) {
        ::kill(pid, signal);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                waitFor(pid);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

TEST_P(DraftKillTest, AfterAKillThePainterOpensOnTheLastFinishedChangeOrTheOneBefore) {
    if (!std::filesystem::exists(appBesideTests())) GTEST_SKIP() << "the app is not built beside the tests";
    const Mode& mode = GetParam();
    const int changes = int(mode.changes.size());

    // What the painter opens on after runs left alone to their ends: after each number of changes
    // (the first, -1, before any), as the draft of that change brings it back.
    std::vector<QImage> restoredAfter;
    for (int last = -1; last <= changes; ++last) {
        SCOPED_TRACE("reference after " + std::to_string(last));
        const auto folder = newFolder("after" + std::to_string(last));
        writePaintScript(folder / "paint.txt", last, std::nullopt);
        run(folder, "paint");
        run(folder, "restore");
        auto restored = canvasOf(folder / "restored.png");
        ASSERT_TRUE(restored);
        restoredAfter.push_back(*restored);
    }
    const auto after = [&](int last) { return restoredAfter[std::size_t(last + 1)]; };

    motion::Random::seed(std::uint64_t(21));
    int runMs = 0;
    for (int round = 0; round <= KillsPerMode; ++round) {
        // The last round ends the app as a logout does, once the picture is painted: a changed
        // picture asks first, and the session ends it unanswered.
        const int signal = round == KillsPerMode ? SIGTERM : SIGKILL;
        SCOPED_TRACE("round " + std::to_string(round) + (signal == SIGTERM ? ", SIGTERM" : ", SIGKILL"));
        const auto folder = newFolder("round" + std::to_string(round));
        writePaintScript(folder / "paint.txt", changes, folder, signal == SIGTERM);

        pid_t pid = startApp(appBesideTests(), folder / "paint.txt", folder / "data", folder / "paint.log",
                             {"--seed", "7"});
        ASSERT_GT(pid, 0);
        waitForLine(folder / "paint.log", std::string("show: ") + mode.name);
        const auto began = std::chrono::steady_clock::now();
        if (round == 0) {
            // The first round runs to its end, to learn how long the changes take.
            waitFor(pid);
            runMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - began)
                            .count());
        } else if (signal == SIGTERM) {
            const auto last = folder / (std::to_string(changes) + ".png");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!canvasOf(last) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop(pid, signal);
        } else {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(motion::Random::between(50, std::max(100, runMs))));
            stop(pid, signal);
        }
        // The changes finished by then: at least those shot, at most one more.
        int shot = -1;
        while (shot < changes && canvasOf(folder / (std::to_string(shot + 1) + ".png"))) ++shot;

        run(folder, "restore");
        const auto restored = canvasOf(folder / "restored.png");
        ASSERT_TRUE(restored);
        std::optional<int> match;
        for (int last = std::max(-1, shot - 1); last <= std::min(changes, shot + 1); ++last)
            if (*restored == after(last)) match = last;
        EXPECT_TRUE(match) << "shot " << shot << ", restored " << (folder / "restored.png");
        // A picture with changes is unsaved: leaving it asks.
        const bool asked =
            text(folder / "leaving.json").find("SaveCanvasConfirmationAlert") != std::string::npos;
        EXPECT_EQ(asked, *restored != after(-1));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DraftKillTest, ::testing::ValuesIn(Modes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace smudge::testing

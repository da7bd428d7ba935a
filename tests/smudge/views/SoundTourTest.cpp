// What a child hears, as the real app's sound log tells it: every mode's tour from
// tests/scripts, run headless, and the sounds each action started. Also that a run without sound,
// or with the parents' switch off, starts none.
#include "smudge/canvas/AppProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace smudge::testing {
namespace {

namespace fs = std::filesystem;

const fs::path Scripts = fs::path(SMUDGE_SOURCE_DIR) / "tests" / "scripts";

struct Start {
    double ms;
    std::string sound;
};

class SoundTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("smudge-sound-tour-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_ / "config");
        // The sound switch is kept in the settings: this run's, not the user's.
        ::setenv("XDG_CONFIG_HOME", (work_ / "config").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Runs `script` with its own "# flags:" and `extra`; the sounds it started, in order.
    std::vector<Start> run(const fs::path& script, std::vector<std::string> extra = {}) {
        std::ifstream in(script);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("# flags:")) continue;
            std::istringstream flags(line.substr(8));
            for (std::string flag; flags >> flag;) extra.push_back(flag);
        }
        extra.insert(extra.end(), {"--sound-log", (work_ / "sounds.log").string()});
        // A fresh gallery and log for every run.
        fs::remove_all(work_ / "data");
        fs::remove(work_ / "sounds.log");
        const pid_t pid = startApp(appBesideTests(), script, work_ / "data", work_ / "app.log", extra);
        EXPECT_GT(pid, 0);
        const int status = waitFor(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << ": see " << work_ / "app.log";
        std::vector<Start> starts;
        std::ifstream log(work_ / "sounds.log");
        for (Start start; log >> start.ms >> start.sound;) starts.push_back(start);
        return starts;
    }

    fs::path work_;
};

std::vector<std::string> named(const std::vector<Start>& starts, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& start : starts)
        if (start.sound.starts_with(prefix)) names.push_back(start.sound);
    return names;
}

// Whether `expected` appear in `starts` in this order, others between them allowed.
bool inOrder(const std::vector<Start>& starts, const std::vector<std::string>& expected) {
    auto next = expected.begin();
    for (const auto& start : starts)
        if (next != expected.end() && start.sound == *next) ++next;
    return next == expected.end();
}

std::string listed(const std::vector<Start>& starts) {
    std::string all;
    for (const auto& start : starts)
        all += std::to_string(static_cast<long>(start.ms)) + " " + start.sound + "\n";
    return all;
}

TEST_F(SoundTourTest, EveryActionOfEachModesTourStartsItsSound) {
    struct Case {
        const char* script;
        std::vector<std::string> inOrder;
    };
    const Case cases[] = {
        {"splatter_tour.txt",
         {"IntroEndSound", "SelectArtistSound", "Tool01Sound", "SubsetToolSound", "SplatterDripSound",
          "SplatterDripSound", "SplatterDripSound", "SplatterDripSound", "StepBackSound", "HomeSound",
          "SaveCanvasSound", "GalleryOpenSound", "PictureTapSound"}},
        {"poster_tour.txt",
         {"SelectArtistSound", "Tool01Sound", "CameraSwitchSound", "CameraSound", "PosterBrushSound",
          "PosterBrushSound", "StepBackSound", "HomeSound", "GalleryOpenSound", "PictureTapSound",
          "NewPictureSound", "PosterBrushSound"}},
        {"bloom_tour.txt",
         {"SelectArtistSound", "BloomPlantSound", "BloomGrowSound", "DeleteSound", "StepBackSound",
          "GalleryOpenSound", "SaveCanvasSound", "PictureTapSound"}},
        {"collage_tour.txt",
         {"SelectArtistSound", "StepBackSound", "PopupSound", "CloseSound", "HomeSound", "SaveCanvasSound"}},
        {"gallery_tour.txt", {"GalleryOpenSound", "HomeSound", "GalleryOpenSound", "PictureTapSound"}},
        {"home_tour.txt", {"IntroEndSound", "PopupSound", "CloseSound"}},
    };
    for (const auto& c : cases) {
        const auto starts = run(Scripts / c.script);
        EXPECT_TRUE(inOrder(starts, c.inOrder)) << c.script << " started:\n" << listed(starts);
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
            return a.ms < b.ms;
        })) << c.script;
        // No action asks for a sound without a name, or for one the app does not have.
        std::ifstream log(work_ / "app.log");
        const std::string errors((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(errors.find("[SoundManager][Error]"), std::string::npos) << c.script << ":\n" << errors;
    }
}

TEST_F(SoundTourTest, SplatterDropsComeAFewAtATimeInEverySize) {
    const auto starts = run(Scripts / "splatter_tour.txt");
    std::vector<double> drops;
    for (const auto& start : starts)
        if (start.sound.starts_with("SplatterDrop")) drops.push_back(start.ms);
    // The hold of three seconds alone throws a batch of drops every 20 ms.
    ASSERT_GT(drops.size(), 20u);
    for (std::size_t i = 1; i < drops.size(); ++i) EXPECT_GE(drops[i] - drops[i - 1], 90) << i;
    for (const char* size : {"SplatterDropSmallSound", "SplatterDropMediumSound", "SplatterDropLargeSound"}) {
        const auto all = named(starts, "SplatterDrop");
        EXPECT_NE(std::find(all.begin(), all.end(), size), all.end()) << size;
    }
}

TEST_F(SoundTourTest, EveryFlowerPlantedPopsAndGrowsOnce) {
    const auto starts = run(Scripts / "bloom_tour.txt");
    const auto plants = named(starts, "BloomPlantSound");
    // Five presses plant a flower; the one before a kind is chosen, the one on the vase and the one
    // on a flower plant none.
    EXPECT_EQ(plants.size(), 5u) << listed(starts);
    EXPECT_EQ(named(starts, "BloomGrowSound").size(), plants.size());
}

TEST_F(SoundTourTest, ATapDuringTheIntroGoesHomeWithTheMusic) {
    std::ofstream(work_ / "skip.txt") << "wait 500\ntap 512 384\nwait 1200\nexpect-screen HomeScreen\nquit\n";
    const auto starts = run(work_ / "skip.txt");
    ASSERT_TRUE(inOrder(starts, {"IntroEndSound", "HomeMusic"})) << listed(starts);
    EXPECT_LT(starts.front().ms, 600);
}

TEST_F(SoundTourTest, NoSoundStartsWithoutSound) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> flags;
        std::vector<std::string> heard;  // before sound went off
    };
    std::ofstream(work_ / "switch.txt") << "wait 4500\n"
                                           "tap class=ForParentsButton\nwait 800\n"
                                           "tap id=sound\nwait 300\n"
                                           "tap class=CloseButton\nwait 800\n"
                                           "tap class=Splatter\nwait 2500\n"
                                           "tap id=brush\nwait 600\ntap name=swatch_1\nwait 600\n"
                                           "hold class=Canvas 600\ntap id=home\nwait 1500\nquit\n";
    const Case cases[] = {
        {"--no-sound", (Scripts / "splatter_tour.txt").string(), {"--no-sound"}, {}},
        {"the parents' switch",
         (work_ / "switch.txt").string(),
         {},
         {"IntroEndSound", "HomeMusic", "PopupSound"}},
    };
    for (const auto& c : cases) {
        const auto starts = run(c.script, c.flags);
        std::vector<std::string> heard;
        for (const auto& start : starts) heard.push_back(start.sound);
        EXPECT_EQ(heard, c.heard) << c.what << ":\n" << listed(starts);
    }
}

}  // namespace
}  // namespace smudge::testing

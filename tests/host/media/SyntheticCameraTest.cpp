/*
 * Runs the synthetic cameras on the main Juggler and checks their frame size, frame rate and
 * pictures, then how the command line options choose cameras and the photo library. Frames after
 * the first come only as the tests advance the clock, so they can be counted exactly.
 */
#include "host/media/SyntheticCamera.h"

#include "display/BitmapData.h"
#include "host/Options.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace host {
namespace {

TEST(SyntheticCameraTest, FilmsAtTheModeAskedForOnTheAppsClockWhileStarted) {
    // The cameras film on this shared clock, so each test that uses it leaves it reset for the
    // next.
    motion::Juggler::main().reset();
    SyntheticCamera camera({"Synthetic front camera", CameraPosition::Front});
    int frames = 0;
    camera.frameChanged.subscribe([&] { ++frames; });
    camera.setMode(200, 100, 24);
    EXPECT_FALSE(camera.frame());
    camera.start();
    ASSERT_TRUE(camera.frame());
    EXPECT_EQ(camera.frame()->width(), 200);
    EXPECT_EQ(camera.frame()->height(), 100);
    motion::Juggler::main().advance(1000);
    // start() delivers one frame at once, and a second at 24 frames per second adds 24.
    EXPECT_EQ(frames, 1 + 24);
    camera.stop();
    motion::Juggler::main().advance(1000);
    EXPECT_EQ(frames, 25);
    motion::Juggler::main().reset();
}

TEST(SyntheticCameraTest, TheFrontAndBackCamerasFilmDifferentPictures) {
    SyntheticCamera front({"front", CameraPosition::Front}), back({"back", CameraPosition::Back});
    for (auto* camera : {&front, &back}) {
        camera->setMode(64, 48, 24);
        // The clock is not advanced in this test: the frame made by start() is enough to compare.
        camera->start();
    }
    int differing = 0;
    for (int y = 0; y < 48; y += 4)
        for (int x = 0; x < 64; x += 4)
            differing += front.frame()->getPixel(x, y) != back.frame()->getPixel(x, y);
    // Every fourth pixel is sampled, 12 rows of 16, and more than 96 of the 192 points must
    // differ.
    EXPECT_GT(differing, 12 * 16 / 2);
    motion::Juggler::main().reset();
}

TEST(CameraOptionsTest, CamerasFlagListsPositionsOrNone) {
    using P = CameraPosition;
    struct Case {
        std::string list;
        std::vector<P> expected;
    };
    // "none" gives a list that is present but empty, unlike a missing flag, which leaves the
    // option unset.
    const Case cases[] = {{"front,back", {P::Front, P::Back}}, {"back", {P::Back}}, {"none", {}}};
    for (const auto& c : cases) {
        auto options = Options::parse({"--cameras", c.list});
        ASSERT_TRUE(options.cameras) << c.list;
        EXPECT_EQ(*options.cameras, c.expected) << c.list;
    }
    // Unknown positions, empty entries and a different letter case are all refused, and one bad
    // entry spoils the whole list.
    for (const char* bad : {"front,side", "", ",", "Front"})
        EXPECT_THROW(Options::parse({"--cameras", bad}), std::invalid_argument) << bad;
    EXPECT_FALSE(Options::parse({}).cameras);
    EXPECT_TRUE(Options::parse({}).photoLibrary);
    EXPECT_FALSE(Options::parse({"--no-photo-library"}).photoLibrary);
}

}  // namespace
}  // namespace host

/*
 * Checks how Device turns the host's screen facts into scale, physical size, device class and
 * toolbar room. Device keeps its results in static state, so each test first calls measureDevice,
 * which sets the facts, builds a stage with the longer side as its width, runs Device::init
 * against 1024 x 768 and applies the standard toolbar height. The static getters and helpers are
 * then compared with worked values.
 */
#include "kestrel/Device.h"

#include "display/Sprite.h"
#include "kestrel/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrel {
namespace {

using test::measureDevice;

TEST(DeviceTest, WorkedValuesInEitherOrientation) {
    struct Case {
        int width, height;
        double dpi;
        double scaleFactor, realScaleFactor, diagonal;
        bool tablet;
        double toolbarHeight;
        display::Rect contentSize;
    };
    // For 1280 x 800 at 213 dpi the ratios to 1024 x 768 are 1.25 and 1.0417. The smaller is the
    // scale factor, their product 1.3021 the real one, and the diagonal is 1509.4 / 213 = 7.09
    // inches. Tablet rows have a toolbar of 60 times the scale factor, here 62.5, which leaves
    // 737.5 for the content.
    const Case cases[] = {
        {1024, 768, 132, 1, 1, 9.70, true, 60, {0, 60, 1024, 708}},
        {2048, 1536, 264, 2, 4, 9.70, true, 120, {0, 120, 2048, 1416}},
        {1280, 800, 213, 1.0417, 1.3021, 7.09, true, 62.5, {0, 62.5, 1280, 737.5}},
        {1920, 1080, 480, 1.4063, 2.6367, 4.59, false, 118.65, {0, 118.65, 1920, 961.35}},
        {960, 640, 326, 0.8333, 0.7813, 3.54, false, 75, {0, 75, 960, 565}},
        {800, 480, 160, 0.625, 0.4883, 5.83, false, 40, {0, 40, 800, 440}},
    };
    for (const auto& c : cases) {
        for (bool portrait : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (portrait ? " portrait" : ""));
            // Portrait swaps the sides handed in, yet the same landscape values are expected.
            auto stage =
                portrait ? measureDevice(c.height, c.width, c.dpi) : measureDevice(c.width, c.height, c.dpi);
            EXPECT_EQ(Device::deviceSize(), (display::Rect{0, 0, double(c.width), double(c.height)}));
            EXPECT_NEAR(Device::scaleFactor(), c.scaleFactor, 1e-4);
            EXPECT_NEAR(Device::realScaleFactor(), c.realScaleFactor, 1e-4);
            EXPECT_NEAR(Device::diagonalInches(), c.diagonal, 5e-3);
            EXPECT_EQ(Device::isTablet(), c.tablet);
            EXPECT_EQ(Device::isMobile(), !c.tablet);
            EXPECT_NEAR(Device::toolbarHeight(), c.toolbarHeight, 5e-3);
            const auto& content = Device::contentSize();
            EXPECT_NEAR(content.y, c.contentSize.y, 5e-3);
            EXPECT_NEAR(content.height, c.contentSize.height, 5e-3);
            EXPECT_EQ(content.x, 0);
            EXPECT_EQ(content.width, c.contentSize.width);
            EXPECT_EQ(Device::stage(), stage.get());
        }
    }
}

TEST(DeviceTest, TabletFromSixInchesOfDiagonal) {
    struct Case {
        double dpi;
        bool tablet;
    };
    // 480 x 360 pixels are 6 inches across at 100 dpi.
    for (const auto& c : {Case{100, true}, Case{100.17, false}}) {
        // 600 / 100.17 is 5.99 inches, just short, so the limit itself belongs to the tablets.
        measureDevice(480, 360, c.dpi);
        EXPECT_EQ(Device::isTablet(), c.tablet) << c.dpi;
    }
}

TEST(DeviceTest, UnknownDensityCountsAsAPhoneWithTheHigherToolbarFloor) {
    for (double dpi : {std::numeric_limits<double>::quiet_NaN(), 0.0, -3.0}) {
        measureDevice(1024, 768, dpi);
        // NaN is unequal to itself, so isnan has to do the check. The same screen at 132 dpi is a
        // tablet with a toolbar of 60.
        EXPECT_TRUE(std::isnan(Device::dpi())) << dpi;
        EXPECT_TRUE(std::isnan(Device::diagonalInches())) << dpi;
        EXPECT_FALSE(Device::isTablet()) << dpi;
        EXPECT_EQ(Device::standardToolbarHeight(), 75) << dpi;
    }
}

TEST(DeviceTest, OperatingSystemIsIOSOnlyForIPhonesAndIPads) {
    struct Case {
        const char* description;
        const char* os;
    };
    // Letter case does not matter, and the empty description falls to Android too.
    const Case cases[] = {
        {"iPhone OS 6.1", Device::iOS}, {"IPAD OS 7", Device::iOS},      {"Android 4.2", Device::Android},
        {"Linux 6.1", Device::Android}, {"Windows 10", Device::Android}, {"", Device::Android},
    };
    for (const auto& c : cases) {
        measureDevice(1024, 768, 132, c.description);
        EXPECT_EQ(Device::os(), c.os) << c.description;
    }
}

TEST(DeviceTest, ScalingHelpers) {
    measureDevice(800, 480, 160);  // scale factor 0.625
    EXPECT_EQ(Device::scalePixels(20), 12.5);
    // The second argument is a lower bound: 12.5 is raised to 20, while 28.125 further down stays.
    EXPECT_EQ(Device::scalePixels(20, 20), 20);
    EXPECT_EQ(Device::heightPercentToPixels(0.5), 240);
    // Shares above 1 are capped at the full side, so this is 800 and not 1600.
    EXPECT_EQ(Device::widthPercentToPixels(2), 800);

    measureDevice(1920, 1080, 480);  // scale factor 1.40625
    EXPECT_EQ(Device::scalePixels(20, 20), 28.125);
    // 18 x 1.40625 is 25.3125, and the font size comes out whole.
    EXPECT_EQ(Device::scaleFontSize(18), 25);

    measureDevice(1024, 768, 132);
    EXPECT_NEAR(Device::heightPercentToPixels(0.2), 153.6, 1e-9);
    EXPECT_EQ(Device::heightPercentToPixels(1.5), 768);
}

TEST(DeviceTest, ScaleViewMultipliesTheSizeByTheScaleFactor) {
    measureDevice(2048, 1536, 264);  // scale factor 2
    auto view = std::make_shared<display::Sprite>();
    view->graphics().beginFill(0);
    view->graphics().drawRect(0, 0, 40, 10);
    view->setScale(3);

    auto same = Device::scaleView(view, 0.5);
    EXPECT_EQ(same, view);
    EXPECT_DOUBLE_EQ(view->width(), 120);  // 40 x 3, times 0.5 x 2
    // With true the earlier scale is dropped: 40 x 1 x 2 gives 80, where 120 x 2 would be 240.
    Device::scaleView(view, 1, true);
    EXPECT_DOUBLE_EQ(view->width(), 80);
    EXPECT_DOUBLE_EQ(view->height(), 20);
}

TEST(DeviceTest, ToolbarHeightMovesTheContentArea) {
    measureDevice(1024, 768, 132);
    Device::setToolbarHeight(100);
    EXPECT_EQ(Device::contentSize(), (display::Rect{0, 100, 1024, 668}));
}

}  // namespace
}  // namespace kestrel

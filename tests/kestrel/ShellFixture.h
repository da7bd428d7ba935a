#pragma once

#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/navigation/NavigationBar.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrel::test {

// A device of the given size and density, measured onto a fresh stage.
inline std::shared_ptr<display::Stage> measureDevice(int width, int height, double dpi,
                                                     const std::string& os = "Linux") {
    host::DeviceFacts facts;
    facts.screenWidth = width;
    facts.screenHeight = height;
    facts.dpi = dpi;
    facts.os = os;
    host::DeviceFacts::set(facts);
    auto stage = std::make_shared<display::Stage>(std::max(width, height), std::min(width, height));
    Device::init(*stage, 1024, 768);
    Device::setToolbarHeight(Device::standardToolbarHeight());
    return stage;
}

// The framework started on a 1024 x 768 tablet, on a clock that only the test moves.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        motion::Juggler::main().reset();
        NavigationBar::DefaultHorizontalPadding = 20;
        NavigationBar::DefaultItemMargin = 15;
        stage = measureDevice(1024, 768, 132);
        root = std::make_shared<display::Sprite>();
        stage->addChild(root);
        Kestrel::init(root);
    }

    void TearDown() override { motion::Juggler::main().reset(); }

    // Lets the clock run, in frames as the stage would.
    static void advance(double seconds) {
        for (double ms = seconds * 1000; ms > 0; ms -= 25)
            motion::Juggler::main().advance(std::min(ms, 25.0));
    }

    // A tap, down and up at the same point of the stage.
    void tap(double x, double y) {
        stage->pointerDown({x, y});
        stage->pointerUp({x, y});
    }

    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
};

}  // namespace kestrel::test

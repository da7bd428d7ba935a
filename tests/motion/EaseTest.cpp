/*
 * Compares six easing curves with their values at the quarter points and requires each to end at
 * exactly 1.
 */
#include "motion/Ease.h"

#include <gtest/gtest.h>

namespace {

TEST(EaseTest, ValuesAtQuarterPoints) {
    struct Case {
        const char* name;
        motion::EaseFunction ease;
        double at[5];  // at 0, 0.25, 0.5, 0.75 and 1
    };
    // For example, quadOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and quartOut is 1 - 0.75^4 =
    // 0.68359375. The back curves leave the range 0 to 1 on purpose.
    const Case cases[] = {
        {"linear", motion::Ease::linear, {0, 0.25, 0.5, 0.75, 1}},
        {"quadOut", motion::Ease::quadOut, {0, 0.4375, 0.75, 0.9375, 1}},
        {"quartOut", motion::Ease::quartOut, {0, 0.68359375, 0.9375, 0.99609375, 1}},
        {"backIn", motion::Ease::backIn, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
        {"backOut", motion::Ease::backOut, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
        {"sineIn", motion::Ease::sineIn, {0, 0.0761204675, 0.2928932188, 0.6173165676, 1}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(c.ease(i * 0.25), c.at[i], 1e-9) << c.name << " at " << i * 0.25;
        }
        // The tolerance above would accept an end slightly off 1; this does not.
        EXPECT_EQ(c.ease(1), 1.0) << c.name << " must end exactly";
    }
}

}  // namespace

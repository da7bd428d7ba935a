/*
 * Checks that MouseHelper measures the straight line from its start to its end, and that setAllTo
 * moves both points but leaves `size` alone.
 */
#include "smudge/canvas/model/MouseHelper.h"

#include <gtest/gtest.h>

namespace smudge {
namespace {

TEST(MouseHelperTest, ASegmentStartsWithNoLengthAndMeasuresItsStraightDistance) {
    MouseHelper track(10, 20);
    EXPECT_EQ(track.size, 0);
    EXPECT_EQ(track.distanceFromStartToEnd(), 0);
    EXPECT_EQ(track.mid_x, 10);
    EXPECT_EQ(track.mid_y, 20);

    struct Case {
        double endX, endY, distance;
    };
    // From (10, 20), the end (13, 24) gives sqrt(9 + 16) = 5; (7, 16) gives the same with negative
    // offsets.
    for (const Case& c : {Case{13, 24, 5}, Case{7, 16, 5}, Case{10, 23, 3}}) {
        track.end_x = c.endX;
        track.end_y = c.endY;
        EXPECT_DOUBLE_EQ(track.distanceFromStartToEnd(), c.distance);
    }

    track.size = 7;
    track.setAllTo(1, 2);
    EXPECT_EQ(track.distanceFromStartToEnd(), 0);
    EXPECT_EQ(track.start_x, 1);
    EXPECT_EQ(track.end_y, 2);
    EXPECT_EQ(track.size, 7);
}

}  // namespace
}  // namespace smudge

/*
 * Sets all six coordinates of a track at once, leaving its width alone, and measures its straight
 * start-to-end length.
 */
#include "smudge/canvas/model/MouseHelper.h"

#include <cmath>

namespace smudge {

void MouseHelper::setAllTo(double x, double y) {
    start_x = mid_x = end_x = x;
    start_y = mid_y = end_y = y;
}

double MouseHelper::distanceFromStartToEnd() const {
    const double dx = end_x - start_x, dy = end_y - start_y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace smudge

/*
 * Holds one screen density for the whole program; zero, negative, infinite or NaN input restores
 * the default.
 */
#include "gestures/Settings.h"

#include <cmath>

namespace gestures {

namespace {
double screenDpi = Settings::DefaultDpi;
}  // namespace

double Settings::dpi() { return screenDpi; }

void Settings::setDpi(double dpi) { screenDpi = std::isfinite(dpi) && dpi > 0 ? dpi : DefaultDpi; }

}  // namespace gestures

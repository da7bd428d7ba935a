#pragma once

namespace gestures {

// What the recognisers need to know about the screen: its dots per inch, so that distances given
// in inches (finger tolerance, swipe length) mean the same on every device. Start-up sets it.
class Settings final {
public:
    Settings() = delete;

    static constexpr double DefaultDpi = 132;

    static double dpi();
    // A value that is not a positive number leaves the default in force.
    static void setDpi(double dpi);
    // Stage pixels for a distance in inches.
    static double pixels(double inches) { return inches * dpi(); }
};

}  // namespace gestures

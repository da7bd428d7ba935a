#pragma once

#include "display/DisplayObject.h"
#include "display/Geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace display {
class Stage;
}

namespace kestrel {

// The screen and the app's identity, measured once at start-up against the 1024 x 768 design.
// Everything on screen is laid out in device pixels from it: the landscape device rectangle, the
// content rectangle below the toolbar, the design-to-device scale factor and the tablet or phone
// decision. Before init the rectangles are empty and the identity strings blank.
class Device final {
public:
    Device() = delete;

    static constexpr const char* iOS = "iOS";
    static constexpr const char* Android = "Android";

    // Reads the host's device facts; the stage is kept for code that needs it.
    static void init(display::Stage& stage, std::int32_t designWidth, std::int32_t designHeight);

    static display::Stage* stage();  // the host owns the stage for the whole run
    static double dpi();             // NaN when unknown
    static const std::string& os();  // iOS or Android
    static bool isTablet();
    static bool isMobile();
    static const display::Rect& deviceSize();   // always landscape
    static const display::Rect& contentSize();  // below the toolbar
    static double diagonalInches();
    static double toolbarHeight();
    static void setToolbarHeight(double height);
    static double scaleFactor();
    static double realScaleFactor();  // a ratio of areas, not of lengths
    static const std::string& appVersion();
    static const std::string& appName();
    static const std::string& appId();
    static const std::string& appStoragePath();

    // The height the app's toolbar takes on this device: 60 design pixels on a tablet; on a phone
    // 45 times the area ratio, but never below 40 on a screen of fewer than 200 dpi and 75 on
    // a denser one (or one whose dpi is unknown).
    static double standardToolbarHeight();

    static double scalePixels(double value, double minimum = std::numeric_limits<double>::quiet_NaN());
    template <class View>
    static std::shared_ptr<View> scaleView(std::shared_ptr<View> view, double factor = 1,
                                           bool reset = false) {
        if (view) scaleObject(*view, factor, reset);
        return view;
    }
    static std::int32_t scaleFontSize(std::int32_t size);
    static double heightPercentToPixels(double fraction);
    static double widthPercentToPixels(double fraction);

private:
    static void scaleObject(display::DisplayObject& view, double factor, bool reset);
};

}  // namespace kestrel

/*
 * Measures the screen once and turns it into the scale factors and rectangles that layout code
 * reads. init fills a single process-wide profile from the host's facts, and the static getters
 * read from it. The content rectangle is derived from the device rectangle and the toolbar height,
 * so it is recomputed whenever either is set. The scaling helpers multiply design sizes by the
 * stored scale factor and therefore give device sizes only after init.
 */
#include "kestrel/Device.h"

#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/utils/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrel {
namespace {

// Until init runs these defaults answer the getters: scale factors of 1, a toolbar of 60 and an
// unknown density.
struct Profile {
    display::Stage* stage = nullptr;
    double dpi = std::numeric_limits<double>::quiet_NaN();
    std::string os;
    bool isTablet = false;
    display::Rect deviceSize;
    display::Rect contentSize;
    double diagonalInches = std::numeric_limits<double>::quiet_NaN();
    double toolbarHeight = 60;
    double scaleFactor = 1;
    double realScaleFactor = 1;
    std::string appVersion;
    std::string appName;
    std::string appId;
    std::string appStoragePath;
};

Profile& profile() {
    static Profile p;
    return p;
}

// Keeps the rectangle's bottom on the screen's bottom: on a 2048 x 1536 screen a toolbar of 120
// leaves 1416 of height, starting at y 120.
void updateContentSize() {
    auto& p = profile();
    p.contentSize = {0, p.toolbarHeight, p.deviceSize.width, p.deviceSize.height - p.toolbarHeight};
}

std::string lowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 may be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Leaves toolbarHeight alone, so a height set earlier goes into the content rectangle computed
// here.
void Device::init(display::Stage& stage, std::int32_t designWidth, std::int32_t designHeight) {
    const auto& facts = host::DeviceFacts::current();
    auto& p = profile();
    // The stage neither scales nor aligns its content: everything is laid out from this profile.
    p.stage = &stage;

    const double screenWidth = facts.screenWidth;
    const double screenHeight = facts.screenHeight;
    p.deviceSize = {0, 0, std::max(screenWidth, screenHeight), std::min(screenWidth, screenHeight)};
    const double width = p.deviceSize.width;
    const double height = p.deviceSize.height;
    p.realScaleFactor = width * height / (double(designWidth) * designHeight);
    // Takes the smaller of the two side ratios, so the whole design fits. A 2532 x 1170 screen
    // against 1024 x 768 is wider in proportion (2.16 over 1.33), so the height decides: 1170 /
    // 768 = 1.52. The area ratio above is 3.77 for the same screen.
    p.scaleFactor =
        width / height > double(designWidth) / designHeight ? height / designHeight : width / designWidth;

    // A screen that reports no usable density counts as unknown, and so as a phone.
    p.dpi = std::isfinite(facts.dpi) && facts.dpi > 0 ? facts.dpi : std::numeric_limits<double>::quiet_NaN();
    const auto os = lowerCase(facts.os);
    // Any name without "iphone" or "ipad" in it counts as Android, a desktop system's included.
    p.os = os.find("iphone") != std::string::npos || os.find("ipad") != std::string::npos ? iOS : Android;
    // An unknown density carries through as NaN. With 2048 x 1536 at 264 dpi the diagonal is 2560
    // / 264 = 9.7 inches, a tablet.
    p.diagonalInches = std::hypot(screenWidth / p.dpi, screenHeight / p.dpi);
    p.isTablet = p.diagonalInches >= 6;  // false for a NaN diagonal
    updateContentSize();

    p.appVersion = facts.appVersion;
    p.appName = facts.appName;
    p.appId = facts.appId;
    p.appStoragePath = facts.storageDir;

    Log::line("App version: " + p.appVersion);
    Log::line("App name: " + p.appName);
    Log::line("App id: " + p.appId);
    Log::line("App storage path: " + p.appStoragePath);
    Log::line("OS: " + p.os);
    Log::line("Diagonal inches: " + Log::number(p.diagonalInches));
    Log::line("DPI: " + Log::number(p.dpi));
    Log::line("Is tablet: " + Log::boolean(p.isTablet));
    Log::line("Real scale factor: " + Log::number(p.realScaleFactor));
    Log::line("Scale Factor: " + Log::number(p.scaleFactor));
    Log::line("Scale factor by width: " + Log::number(width / designWidth));
    Log::line("Scale factor by height: " + Log::number(height / designHeight));
    Log::line("Device size: " + Log::rect(p.deviceSize));
}

display::Stage* Device::stage() { return profile().stage; }
double Device::dpi() { return profile().dpi; }
const std::string& Device::os() { return profile().os; }
bool Device::isTablet() { return profile().isTablet; }
bool Device::isMobile() { return !profile().isTablet; }
const display::Rect& Device::deviceSize() { return profile().deviceSize; }
const display::Rect& Device::contentSize() { return profile().contentSize; }
double Device::diagonalInches() { return profile().diagonalInches; }
double Device::toolbarHeight() { return profile().toolbarHeight; }
double Device::scaleFactor() { return profile().scaleFactor; }
double Device::realScaleFactor() { return profile().realScaleFactor; }
const std::string& Device::appVersion() { return profile().appVersion; }
const std::string& Device::appName() { return profile().appName; }
const std::string& Device::appId() { return profile().appId; }
const std::string& Device::appStoragePath() { return profile().appStoragePath; }

void Device::setToolbarHeight(double height) {
    profile().toolbarHeight = height;
    updateContentSize();
    Log::line("Toolbar height: " + Log::number(height));
    Log::line("Content size: " + Log::rect(profile().contentSize));
}

// Only computes the height; setToolbarHeight has to be called to apply it. A 480 x 320 phone at
// 160 dpi has an area ratio of 0.195, giving 8.8, so the floor of 40 wins.
double Device::standardToolbarHeight() {
    if (isTablet()) return scalePixels(60);
    const double floor = dpi() < 200 ? 40 : 75;  // a NaN dpi compares false and takes 75
    return std::max(floor, 45 * realScaleFactor());
}

// A NaN minimum means no lower limit. At a scale of 0.5, a value of 10 with a minimum of 8 gives 8
// instead of 5.
double Device::scalePixels(double value, double minimum) {
    const double scaled = value * scaleFactor();
    return std::isnan(minimum) ? scaled : std::max(minimum, scaled);
}

// Scales from the view's current size, so repeated calls compound: at a scale of 2, a width of 100
// becomes 200, then 400. With reset, measuring starts again from a scale of 1.
void Device::scaleObject(display::DisplayObject& view, double factor, bool reset) {
    if (reset) {
        view.setScaleX(1);
        view.setScaleY(1);
    }
    const double width = view.width();
    const double height = view.height();
    view.setWidth(width * factor * scaleFactor());
    view.setHeight(height * factor * scaleFactor());
}

std::int32_t Device::scaleFontSize(std::int32_t size) {
    // Rounds to the nearest whole size, halves away from zero: 15 at a scale of 1.5 is 22.5 and
    // becomes 23.
    return static_cast<std::int32_t>(std::lround(size * scaleFactor()));
}

// Takes a fraction, not a percentage: 0.5 of a height of 768 is 384. Anything above 1 counts as 1;
// there is no lower limit.
double Device::heightPercentToPixels(double fraction) {
    return deviceSize().height * std::min(fraction, 1.0);
}
double Device::widthPercentToPixels(double fraction) { return deviceSize().width * std::min(fraction, 1.0); }

}  // namespace kestrel

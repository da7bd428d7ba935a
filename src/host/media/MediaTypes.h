#pragma once

#include <string>

namespace host {

// Where a camera looks from, as the device reports it.
enum class CameraPosition { Unknown, Front, Back };

// "front", "back" or "unknown".
std::string cameraPositionName(CameraPosition position);

// One camera the device lists, in the device's own order.
struct CameraDevice {
    std::string name;
    CameraPosition position = CameraPosition::Unknown;
};

// A failure reported by the system camera, the photo picker or the app's media service.
struct MediaErrorEvent {
    std::string type;
    std::string text;
};

}  // namespace host

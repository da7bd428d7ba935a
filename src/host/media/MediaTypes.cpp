/*
 * Gives the lower-case word for a camera position; Unknown leaves the switch and shares the final
 * return.
 */
#include "host/media/MediaTypes.h"

namespace host {

std::string cameraPositionName(CameraPosition position) {
    switch (position) {
        case CameraPosition::Front:
            return "front";
        case CameraPosition::Back:
            return "back";
        case CameraPosition::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace host

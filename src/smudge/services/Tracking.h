#pragma once

#include "smudge/services/TrackingSettings.h"

#include <memory>

namespace display {
class DisplayObjectContainer;
}

namespace kestrel {
class ILocator;
class INavigator;
}  // namespace kestrel

namespace smudge {

class ITrackerService;

// Builds the app's trackers: the first web-analytics property, the measurement account (whose
// tracker goes under `root`) and the second web-analytics property, in that order, behind one
// fan-out to register as the ITrackerService. The web-analytics extension works only when the
// settings give it somewhere to send its hits (a log, a collector). Reads the app's identity from
// the device profile, which must be measured already.
std::shared_ptr<ITrackerService> buildTrackers(const TrackingSettings& settings,
                                               const std::shared_ptr<display::DisplayObjectContainer>& root);

// Arms screen views and the crash record, once the tracker and the storage are registered: every
// screen that becomes current is reported from now on; a crash record left by an earlier run is
// reported as fatal and deleted; and from now on every error that escapes every handler is kept
// as the new crash record. Does nothing without a supported tracker.
void wireTracking(kestrel::ILocator& locator, kestrel::INavigator& navigator);

}  // namespace smudge

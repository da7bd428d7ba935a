/*
 * Forwards screen views, events and exceptions to one tracker object taken from the analytics
 * extension. The constructor either obtains that tracker or leaves the pointer null, and the null
 * pointer alone turns every later call into a no-op. Each hit goes through tracker(), which puts
 * the property id in place before the send method runs.
 */
#include "smudge/services/GoogleAnalyticsTrackerService.h"

#include "smudge/storage/UncaughtError.h"
#include "smudge/services/WebAnalyticsExtension.h"
#include "smudge/services/WebAnalyticsTracker.h"

namespace smudge {
namespace {

std::string describe(const std::exception& error) {
    std::string description = error.what();
    // Only the crash record carries a stack trace: a C++ exception has none of its own.
    if (const auto* uncaught = dynamic_cast<const UncaughtError*>(&error); uncaught && uncaught->stackTrace)
        description += " " + *uncaught->stackTrace;
    return description;
}

}  // namespace

GoogleAnalyticsTrackerService::GoogleAnalyticsTrackerService(
    std::string propertyId, const std::string& appId, const std::string& appVersion,
    const std::string& appName, const std::shared_ptr<WebAnalyticsExtension>& extension) {
    if (!extension || !extension->isSupported()) return;
    supported_ = true;
    propertyId_ = std::move(propertyId);
    // Only a service that finds no instance creates one, with its own id; later services reuse it
    // and rely on tracker() to set theirs.
    if (!extension->hasInstance()) extension->createInstance(propertyId_);
    tracker_ = extension->defaultTracker();
    // Unlike the property id, these three are set once, so on the shared tracker the values of the
    // service built last hold for all.
    tracker_->setAppId(appId);
    tracker_->setAppVersion(appVersion);
    tracker_->setAppName(appName);
}

WebAnalyticsTracker* GoogleAnalyticsTrackerService::tracker() {
    if (tracker_) tracker_->setTrackingId(propertyId_);
    return tracker_.get();
}

void GoogleAnalyticsTrackerService::trackScreenView(const std::string& screenName) {
    if (auto* t = tracker()) t->sendScreenView(screenName);
}

void GoogleAnalyticsTrackerService::trackEvent(const std::string& category, const std::string& action,
                                               const std::optional<std::string>& label, double value) {
    if (auto* t = tracker()) t->sendEvent(category, action, label, value);
}

void GoogleAnalyticsTrackerService::trackException(const std::exception& error, bool fatal) {
    if (auto* t = tracker()) t->sendException(describe(error), fatal);
}

}  // namespace smudge

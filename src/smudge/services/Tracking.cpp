/*
 * Assembles the tracker services and connects them to navigation and to uncaught errors.
 * buildTrackers makes one list of sinks from the settings, gives it to both the web-analytics
 * extension and the measurement tracker, and joins three services behind one. wireTracking finds
 * the registered service in the locator, subscribes it to screen changes, hands it the crash
 * record of an earlier run and then installs the handler that writes the next record. The
 * callbacks hold weak pointers, so they keep neither the tracker nor the storage alive.
 */
#include "smudge/services/Tracking.h"

#include "host/UncaughtErrors.h"
#include "kestrel/Device.h"
#include "kestrel/ILocator.h"
#include "kestrel/navigation/INavigator.h"
#include "smudge/storage/UncaughtError.h"
#include "smudge/services/AnalyticsLogSink.h"
#include "smudge/services/CollectorAnalyticsSink.h"
#include "smudge/services/GoogleAnalyticsTrackerService.h"
#include "smudge/storage/IStorage.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/services/MultiTrackerService.h"
#include "smudge/services/WebAnalyticsExtension.h"

#include <filesystem>
#include <stdexcept>

namespace smudge {
namespace {

// The object store's database file: the queued hits get a table of their own in it.
std::filesystem::path databaseFile() {
    using kestrel::Device;
    return LocalObjectStorage::fileFor(Device::appId(), Device::appStoragePath());
}

// The registered tracker, or null when there is none.
std::shared_ptr<ITrackerService> registeredTracker(kestrel::ILocator& locator) {
    try {
        return locator.GetService<ITrackerService>();
    } catch (const std::runtime_error& e) {
        // A missing registration is told from other failures by this message text alone. If the
        // wording changed, the exception would leave wireTracking instead of turning it into a
        // quiet no-op.
        if (std::string(e.what()) == "Type not registered") return nullptr;
        throw;
    }
}

}  // namespace

std::shared_ptr<ITrackerService> buildTrackers(const TrackingSettings& settings,
                                               const std::shared_ptr<display::DisplayObjectContainer>& root) {
    using kestrel::Device;
    AnalyticsSinks sinks;
    if (settings.analyticsLog) sinks.push_back(std::make_shared<AnalyticsLogSink>(*settings.analyticsLog));
    if (!settings.collectorUrl.empty())
        sinks.push_back(std::make_shared<CollectorAnalyticsSink>(settings.collectorUrl, databaseFile()));

    auto extension = std::make_shared<WebAnalyticsExtension>(sinks);
    auto first = std::make_shared<GoogleAnalyticsTrackerService>(
        settings.firstPropertyId, Device::appId(), Device::appVersion(), Device::appName(), extension);
    auto measurement = std::make_shared<MeasurementTrackerService>(root, settings.measurement, sinks);
    auto second = std::make_shared<GoogleAnalyticsTrackerService>(
        settings.secondPropertyId, Device::appId(), Device::appVersion(), Device::appName(), extension);
    return std::make_shared<MultiTrackerService>(
        std::vector<std::shared_ptr<ITrackerService>>{first, measurement, second});
}

void wireTracking(kestrel::ILocator& locator, kestrel::INavigator& navigator) {
    auto tracker = registeredTracker(locator);
    // Returning here also leaves an earlier crash record in storage, where a later run with a
    // supported tracker can still report it.
    if (!tracker || !tracker->isSupported()) return;

    std::weak_ptr<ITrackerService> weakTracker = tracker;
    navigator.onNavigatedTo().subscribe([weakTracker](const std::shared_ptr<kestrel::IViewScreen>& screen) {
        if (auto t = weakTracker.lock(); t && screen) t->trackScreenView(screen->trackingName());
    });

    // This has to come before setHandler: both use the same key, so a later delete could remove a
    // record that this run has just written.
    auto storage = locator.GetService<IStorage>();
    if (auto crash = storage->getObject(UncaughtError::StorageKey).record<UncaughtError>())
        tracker->trackException(*crash, true);
    // Also when the value could not be read back: it would stay there for ever.
    storage->deleteObject(UncaughtError::StorageKey);

    std::weak_ptr<IStorage> weakStorage = storage;
    host::UncaughtErrors::setHandler([weakStorage](const std::string& message,
                                                   const std::string& stackTrace) {
        if (auto s = weakStorage.lock())
            s->saveObject(UncaughtError::StorageKey, std::make_shared<UncaughtError>(message, stackTrace));
    });
}

}  // namespace smudge

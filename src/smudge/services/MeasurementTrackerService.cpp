/*
 * Sets up one MeasurementTracker with the account's values and a few fixed ones, puts it under the
 * root, and from then on reports each screen view through it. The sinks go straight to the
 * tracker, which does the sending.
 */
#include "smudge/services/MeasurementTrackerService.h"

#include "display/DisplayObjectContainer.h"
#include "smudge/services/MeasurementTracker.h"

namespace smudge {

MeasurementTrackerService::MeasurementTrackerService(
    const std::shared_ptr<display::DisplayObjectContainer>& root, const MeasurementAccount& account,
    AnalyticsSinks sinks)
    : tracker_(std::make_shared<MeasurementTracker>(std::move(sinks))) {
    tracker_->reportSuite = account.reportSuite;
    tracker_->dataCenter = account.dataCenter;
    tracker_->visitorNamespace = account.visitorNamespace;
    tracker_->trackingServer = account.trackingServer;
    tracker_->debugTracking = false;
    // Without it the library would send nothing from an installed app.
    tracker_->trackLocal = true;
    tracker_->charSet = "UTF-8";
    tracker_->currencyCode = "EUR";
    tracker_->trackClickMap = true;
    root->addChild(tracker_);
}

void MeasurementTrackerService::trackScreenView(const std::string& screenName) {
    // track() takes the page from this field, so the name must be set first; otherwise the hit
    // would carry the previous screen's name.
    tracker_->pageName = screenName;
    tracker_->track();
}

}  // namespace smudge

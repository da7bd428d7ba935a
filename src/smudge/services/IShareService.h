#pragma once

#include <memory>

namespace smudge {

class SnapshotSummary;

// Publishes a saved picture on the web, behind the parental gate. The outcome is shown to the
// user and reported to the trackers.
class IShareService {
public:
    virtual ~IShareService() = default;
    virtual void shareSnapshot(std::shared_ptr<SnapshotSummary> summary) = 0;
};

}  // namespace smudge

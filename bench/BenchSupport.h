#pragma once

// What the benchmarks that run app code share: a tracker that sends nothing, and a storage folder
// of their own.
#include "smudge/services/ITrackerService.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

class SilentTracker final : public smudge::ITrackerService {
public:
    bool isSupported() const override { return true; }
    void trackScreenView(const std::string&) override {}
    void trackEvent(const std::string&, const std::string&, const std::optional<std::string>&, double) override {}
    void trackException(const std::exception&, bool) override {}
};

inline std::filesystem::path storageDir(const std::string& benchmark) {
    return std::filesystem::temp_directory_path() / ("smudge-bench-" + benchmark);
}

}  // namespace bench

#pragma once

#include "smudge/services/WebAddress.h"

#include <optional>
#include <string>

namespace host {
class ConfigFile;
}

namespace smudge {

// The app's web host: the server that takes shared pictures and serves the terms page. Start-up
// registers the one in use in the locator.
class WebHost {
public:
    static constexpr const char* UploadPath = "/UploadFromGallery.ashx?debug=false";
    static constexpr const char* PolicyPath = "/Policy.html";
    static constexpr const char* EnvironmentVariable = "SMUDGE_WEB_HOST";
    static constexpr const char* ConfigKey = "share/web_host";

    // A trailing "/" is dropped, so paths join cleanly.
    explicit WebHost(std::string base);

    // The first usable address of: the flag, $SMUDGE_WEB_HOST, the settings files (the user's over
    // the system's) and the build's setting. An address that is not a plain http or https one (a
    // typing slip, user info, a query) is passed over with a log line, so the next one serves.
    static WebHost resolve(const std::optional<std::string>& flag, const host::ConfigFile& config);
    // The build's setting (-DSMUDGE_WEB_HOST).
    static std::string buildDefault();

    std::string address(const std::string& path) const { return base_ + path; }

private:
    std::string base_;
};

}  // namespace smudge

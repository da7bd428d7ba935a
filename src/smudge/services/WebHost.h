#pragma once

#include <optional>
#include <string>

namespace smudge {

// The app's web host: the server that takes shared pictures and serves the terms page. Start-up
// registers the one in use in the locator.
class WebHost {
public:
    static constexpr const char* UploadPath = "/UploadFromGallery.ashx?debug=false";
    static constexpr const char* PolicyPath = "/Policy.html";

    // A trailing "/" is dropped, so paths join cleanly.
    explicit WebHost(std::string base);

    // The flag's address when given, else $SMUDGE_WEB_HOST when set, else the build's setting.
    static WebHost resolve(const std::optional<std::string>& flag);

    std::string address(const std::string& path) const { return base_ + path; }

private:
    std::string base_;
};

}  // namespace smudge

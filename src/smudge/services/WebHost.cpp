#include "smudge/services/WebHost.h"

#include "host/ConfigFile.h"
#include "kestrel/utils/Log.h"
#include "smudge/services/WebHostBuildSettings.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace smudge {
namespace {

// A base that paths join to: no query or fragment of its own.
bool usable(const std::string& base) {
    const auto address = WebAddress::parse(base);
    return address && !address->hasQueryOrFragment();
}

}  // namespace

WebHost::WebHost(std::string base) : base_(std::move(base)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::string WebHost::buildDefault() { return WebHostBuildSettings::Address; }

WebHost WebHost::resolve(const std::optional<std::string>& flag, const host::ConfigFile& config) {
    // The first source that holds an address decides; later files are not even read.
    std::optional<WebHost> chosen;
    auto consider = [&chosen](const char* source, const std::optional<std::string>& value) {
        if (chosen || !value) return;
        if (usable(*value)) {
            chosen = WebHost(*value);
            return;
        }
        // The value itself stays out of the log: it may hold a password.
        kestrel::Log::line(std::string("Web host of ") + source +
                           " passed over: not an http or https address");
    };
    const char* variable = std::getenv(EnvironmentVariable);
    consider("--web-host", flag);
    consider(EnvironmentVariable,
             variable && *variable ? std::optional<std::string>(variable) : std::nullopt);
    if (!chosen) consider("the user's settings", host::ConfigFile(config.userFile(), {}).value(ConfigKey));
    // Each file on its own, so that a slip in one leaves the next to serve.
    for (const auto& file : config.systemFiles())
        if (!chosen) consider("the system's settings", host::ConfigFile(file, {}).value(ConfigKey));
    return chosen ? *chosen : WebHost(buildDefault());
}

}  // namespace smudge

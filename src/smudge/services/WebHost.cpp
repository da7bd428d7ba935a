#include "smudge/services/WebHost.h"

#include "host/ConfigFile.h"
#include "kestrel/utils/Log.h"
#include "smudge/services/WebHostBuildSettings.h"

#include <cstdlib>
#include <utility>
#include <vector>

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
    const char* variable = std::getenv(EnvironmentVariable);
    std::vector<std::pair<std::string, std::optional<std::string>>> sources{
        {"--web-host", flag},
        {EnvironmentVariable, variable && *variable ? std::optional<std::string>(variable) : std::nullopt},
        {"the user's settings", host::ConfigFile(config.userFile(), {}).value(ConfigKey)},
    };
    // Each file on its own, so that a slip in one leaves the next to serve.
    for (const auto& file : config.systemFiles())
        sources.emplace_back("the system's settings", host::ConfigFile(file, {}).value(ConfigKey));

    for (const auto& [source, value] : sources) {
        if (!value) continue;
        if (usable(*value)) return WebHost(*value);
        // The value itself stays out of the log: it may hold a password.
        kestrel::Log::line("Web host of " + source + " passed over: not an http or https address");
    }
    return WebHost(buildDefault());
}

}  // namespace smudge

#include "smudge/services/WebHost.h"

#include "smudge/services/WebHostBuildSettings.h"

#include <cstdlib>

namespace smudge {

WebHost::WebHost(std::string base) : base_(std::move(base)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

WebHost WebHost::resolve(const std::optional<std::string>& flag) {
    if (flag) return WebHost(*flag);
    if (const char* variable = std::getenv("SMUDGE_WEB_HOST"); variable && *variable)
        return WebHost(variable);
    return WebHost(WebHostBuildSettings::Address);
}

}  // namespace smudge

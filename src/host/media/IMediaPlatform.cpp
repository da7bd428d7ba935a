/*
 * Keeps the process's one platform in a function-local static, null until install() is called and
 * replaced by each later install().
 */
#include "host/media/IMediaPlatform.h"

namespace host {
namespace {

std::shared_ptr<IMediaPlatform>& installed() {
    static std::shared_ptr<IMediaPlatform> platform;
    return platform;
}

}  // namespace

std::shared_ptr<IMediaPlatform> IMediaPlatform::current() { return installed(); }

void IMediaPlatform::install(std::shared_ptr<IMediaPlatform> platform) { installed() = std::move(platform); }

}  // namespace host

/*
 * Builds a screen lazily from its class and hands out the screen, its view and its modality from
 * that one cached instance.
 */
#include "kestrel/navigation/ViewScreenMeta.h"

#include "kestrel/navigation/IModalViewScreen.h"
#include "kestrel/utils/Log.h"

#include <exception>

namespace kestrel {

ViewScreenMeta::ViewScreenMeta(ScreenClass screenClass) : screenClass_(std::move(screenClass)) {}

const ScreenClass::Instance& ViewScreenMeta::built() {
    // Even modal() or view() can trigger the build.
    if (!instance_.screen && screenClass_) instance_ = screenClass_->construct();
    return instance_;
}

std::shared_ptr<IViewScreen> ViewScreenMeta::instance() { return built().screen; }

std::shared_ptr<display::DisplayObjectContainer> ViewScreenMeta::view() { return built().view; }

bool ViewScreenMeta::modal() { return std::dynamic_pointer_cast<IModalViewScreen>(instance()) != nullptr; }

void ViewScreenMeta::dispose() {
    if (instance_.screen) {
        try {
            instance_.screen->dispose();
        } catch (const std::exception&) {
            Log::line("screen instance was probably disposed");
        }
    }
    instance_ = {};
    // Without its class, a later read returns empty pointers instead of constructing the screen
    // again.
    screenClass_.reset();
}

}  // namespace kestrel

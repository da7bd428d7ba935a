#pragma once

#include "kestrel/IDisposable.h"
#include "kestrel/navigation/ScreenClass.h"

#include <memory>
#include <optional>

namespace kestrel {

class IModalViewScreen;

// One entry of the navigator's stack: a screen class with its arguments, and the one screen
// object built from them at the first read of instance().
class ViewScreenMeta final : public IDisposable {
public:
    explicit ViewScreenMeta(ScreenClass screenClass);

    // Null once the entry is disposed.
    std::shared_ptr<IViewScreen> instance();
    std::shared_ptr<display::DisplayObjectContainer> view();
    bool modal();

    // Disposes the screen, if one was built; a screen that had been disposed already may object,
    // which is only logged.
    void dispose() override;

private:
    const ScreenClass::Instance& built();

    std::optional<ScreenClass> screenClass_;
    ScreenClass::Instance instance_;
};

}  // namespace kestrel

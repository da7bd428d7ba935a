#pragma once

#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"

#include <memory>

namespace smudge::testing {

// The framework started on an emulated device, as start-up does: a stage of the device's size,
// the device profile with its toolbar, and Kestrel on a root container.
struct StartedShell {
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
};

inline StartedShell startShell(const host::DeviceFacts& facts) {
    host::DeviceFacts::set(facts);
    StartedShell shell;
    shell.stage = std::make_shared<display::Stage>(facts.screenWidth, facts.screenHeight);
    kestrel::Device::init(*shell.stage, 1024, 768);
    kestrel::Device::setToolbarHeight(kestrel::Device::standardToolbarHeight());
    shell.root = std::make_shared<display::Sprite>();
    shell.stage->addChild(shell.root);
    kestrel::Kestrel::init(shell.root);
    return shell;
}

}  // namespace smudge::testing

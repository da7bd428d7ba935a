#pragma once

#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "host/InstanceLock.h"
#include "host/Options.h"
#include "host/ScriptRunner.h"

#include <string>

namespace host {

// Where the app meets the operating system: the device it runs on, and its run loop (a window
// on a display, or a script on virtual time).
class HostApp {
public:
    // Reads the device facts from the screen, the descriptor and the flags (which win).
    static DeviceFacts measureDevice(const Options& options, const std::string& descriptorPath);
    // The user's own data folder for the app with this id ($XDG_DATA_HOME/<id>, by default
    // ~/.local/share/<id>), where it keeps its pictures unless --data-dir says otherwise.
    static std::string defaultStorageDir(const std::string& appId);
    // Runs until the window closes or the script ends; the process exit code. The window comes
    // to the front when a second start on the same data folder asks through `lock`.
    static int run(const Options& options, display::Stage& stage, ScriptHooks hooks, InstanceLock& lock);
    // A start on a data folder that another running app holds: brings that app's window to the
    // front, or says why nothing opens, and touches no file. The process exit code.
    static int refuseSecondStart(const Options& options, const InstanceLock& lock, const DeviceFacts& device);
};

}  // namespace host

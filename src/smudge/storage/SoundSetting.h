#pragma once

#include <memory>

namespace host {
class ConfigFile;
}

namespace smudge {

// Whether the app sounds, music and effects together: a parent's choice kept in the config file
// between runs, and a run started without sound (--no-sound) that leaves the choice as it was.
class SoundSetting {
public:
    static constexpr const char* Key = "sound/enabled";

    // Switches the sounds as the config file says, and off for this run when not allowed.
    SoundSetting(std::shared_ptr<host::ConfigFile> config, bool allowedThisRun);

    bool enabled() const;
    // Switches every sound on or off at once and remembers the choice for the next runs.
    void setEnabled(bool enabled);

private:
    std::shared_ptr<host::ConfigFile> config_;
};

}  // namespace smudge

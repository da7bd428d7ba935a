#include "smudge/storage/SoundSetting.h"

#include "host/ConfigFile.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/utils/Log.h"

namespace smudge {

SoundSetting::SoundSetting(std::shared_ptr<host::ConfigFile> config, bool allowedThisRun)
    : config_(std::move(config)) {
    // Only a plain "false" silences the app: a missing or mistyped value leaves it sounding.
    const bool chosen = config_->value(Key).value_or("true") != "false";
    kestrel::SoundManager::Instance().setOn(chosen && allowedThisRun);
}

bool SoundSetting::enabled() const { return kestrel::SoundManager::Instance().on(); }

void SoundSetting::setEnabled(bool enabled) {
    kestrel::SoundManager::Instance().setOn(enabled);
    // The switch works for this run all the same.
    if (!config_->setValue(Key, enabled ? "true" : "false"))
        kestrel::Log::line("Sound setting not kept: " + config_->userFile());
}

}  // namespace smudge

/*
 * Switches the spoken language and writes the choice to the config file; the current language is
 * read from the catalogue, so no copy is held here.
 */
#include "smudge/services/LanguageSetting.h"

#include "host/ConfigFile.h"
#include "host/LanguageChoice.h"
#include "kestrel/utils/Log.h"
#include "text/Catalogue.h"

namespace smudge {

LanguageSetting::LanguageSetting(std::shared_ptr<host::ConfigFile> config) : config_(std::move(config)) {}

std::string LanguageSetting::language() const { return text::Catalogue::language(); }

bool LanguageSetting::choose(const std::string& language) {
    const bool spoken = host::LanguageChoice::apply(language);
    // The name is written even when it cannot be spoken.
    if (!config_->setValue(host::LanguageChoice::ConfigKey, language))
        kestrel::Log::line("Language setting not kept: " + config_->userFile());
    return spoken;
}

}  // namespace smudge

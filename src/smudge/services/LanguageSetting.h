#pragma once

#include <memory>
#include <string>

namespace host {
class ConfigFile;
}

namespace smudge {

// The language a parent chooses on the parents' page: spoken at once and kept in the user's
// config file (ui/language) for the next runs.
class LanguageSetting {
public:
    explicit LanguageSetting(std::shared_ptr<host::ConfigFile> config);

    // The catalogue name of the language spoken now ("es", "pt_BR").
    std::string language() const;
    // Speaks the language from the next text on and remembers it; false when the app cannot speak
    // it (no catalogue: it speaks Spanish). A choice that cannot be kept still works for this run.
    bool choose(const std::string& language);

private:
    std::shared_ptr<host::ConfigFile> config_;
};

}  // namespace smudge

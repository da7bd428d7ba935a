#pragma once

#include "kestrel/media/ISoundLibrary.h"

#include <map>
#include <string>

namespace kestrel {

// The sound classes of a manifest file in the asset library's format: each class of kind
// "sound" names its file relative to the manifest's folder. A manifest that cannot be read
// lists no sounds; the reason goes to the log.
class ManifestSoundLibrary final : public ISoundLibrary {
public:
    explicit ManifestSoundLibrary(const std::string& manifestPath);

    std::string soundFile(const std::string& soundClass) const override;

private:
    std::map<std::string, std::string> files_;
};

}  // namespace kestrel

#pragma once

#include "kestrel/media/ISoundLibrary.h"

#include <memory>
#include <string>

namespace assets {
class Library;
}

namespace kestrel {

// The sound classes of the app's asset library.
class AssetSoundLibrary final : public ISoundLibrary {
public:
    explicit AssetSoundLibrary(std::shared_ptr<const assets::Library> library);
    std::string soundFile(const std::string& soundClass) const override;

private:
    std::shared_ptr<const assets::Library> library_;
};

}  // namespace kestrel

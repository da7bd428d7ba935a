/*
 * Answers sound lookups from the asset library, checking existence before kind, so that an absent
 * name or another kind of asset yields an empty path.
 */
#include "kestrel/media/AssetSoundLibrary.h"

#include "assets/Library.h"

namespace kestrel {

AssetSoundLibrary::AssetSoundLibrary(std::shared_ptr<const assets::Library> library)
    : library_(std::move(library)) {}

std::string AssetSoundLibrary::soundFile(const std::string& soundClass) const {
    if (!library_->has(soundClass) || library_->kind(soundClass) != assets::AssetKind::Sound) return {};
    return library_->soundFile(soundClass);
}

}  // namespace kestrel

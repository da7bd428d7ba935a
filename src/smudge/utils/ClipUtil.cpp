/*
 * Creates a new clip from the source's asset class and copies its placement and look property by
 * property. Whatever is not set here, such as the current frame, stays as createClip() delivers
 * it, so a further property needs its own line.
 */
#include "smudge/utils/ClipUtil.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"

namespace smudge {

std::shared_ptr<display::MovieClip> ClipUtil::duplicate(const display::MovieClip& source) {
    auto copy = kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip(source.assetClass());
    copy->setPosition(source.x(), source.y());
    copy->setScaleX(source.scaleX());
    copy->setScaleY(source.scaleY());
    copy->setRotation(source.rotation());
    copy->setAlpha(source.alpha());
    copy->setColorTransform(source.colorTransform());
    copy->setFilters(source.filters());
    copy->setCacheAsBitmap(source.cacheAsBitmap());
    copy->setOpaqueBackground(source.opaqueBackground());
    return copy;
}

}  // namespace smudge

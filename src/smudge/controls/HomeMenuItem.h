#pragma once

#include "display/FitArea.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "kestrel/IDisposable.h"
#include "display/MappedPointerSignal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace smudge {

// One painter's tile on the home menu: the painter's tile art centred on a rectangle of the
// painter's colour, its background reaching the tile's edges. A tap names the painter screen that
// the tile opens.
class HomeMenuItem final : public display::Sprite, public kestrel::IDisposable {
public:
    // The size of a tile made without one of its own.
    static inline double ItemWidth = 0;
    static inline double ItemHeight = 0;
    // The tile the art is drawn for (the tablet's); its background reaches beyond it at the sides.
    static constexpr display::Rect ArtBox{0, 0, 512, 354};

    // `clip` has the children "animation", a clip resting on its frame 1, and "text", the caption.
    HomeMenuItem(std::uint32_t color, std::string screenName, std::shared_ptr<display::MovieClip> clip);
    HomeMenuItem(std::uint32_t color, std::string screenName, std::shared_ptr<display::MovieClip> clip,
                 double width, double height);

    // The tile's own size, unscaled.
    double tileWidth() const { return tileWidth_; }
    double tileHeight() const { return tileHeight_; }

    // Every tap, with the registered name of the tile's painter screen.
    display::MappedPointerSignal<std::string>& Clicked() { return clicked_; }
    const std::string& screenName() const { return clicked_.value(); }

    // Plays the tile's animation through once.
    void playAnimation();
    void dispose() override;

private:
    std::shared_ptr<display::MovieClip> clip_;
    std::shared_ptr<display::FitArea> area_;
    display::MappedPointerSignal<std::string> clicked_;
    double tileWidth_;
    double tileHeight_;
};

}  // namespace smudge

#include "smudge/controls/HomeMenuItem.h"

#include "display/TextField.h"
#include "kestrel/Device.h"
#include "smudge/utils/ShapeUtil.h"

#include <algorithm>
#include <cmath>

namespace smudge {
namespace {

// A caption's capitals stand at least this tall on the screen, so a child's parent reads them at
// arm's length on the smallest phone.
constexpr double MinCapitalMillimetres = 2;
// The height of a capital of the children's font, as a part of its size.
constexpr double CapitalHeight = 0.7;

// Gives the whole text of the field the format of its start with another size.
void changeTextSize(display::TextField& field, double size) {
    auto format = field.getTextFormat(0);
    format.size = size;
    field.setTextFormat(format);
}

// The caption's size in the tile art's units where the art is shown `scale` times its size.
double captionSize(double designSize, double scale) {
    const double dpi = kestrel::Device::dpi();
    if (std::isnan(dpi) || scale <= 0) return designSize;
    const double capitalPixels = MinCapitalMillimetres / 25.4 * dpi;
    return std::max(designSize, std::ceil(capitalPixels / CapitalHeight / scale));
}

}  // namespace

HomeMenuItem::HomeMenuItem(std::uint32_t color, std::string screenName,
                           std::shared_ptr<display::MovieClip> clip)
    : HomeMenuItem(color, std::move(screenName), std::move(clip), ItemWidth, ItemHeight) {}

HomeMenuItem::HomeMenuItem(std::uint32_t color, std::string screenName,
                           std::shared_ptr<display::MovieClip> clip, double width, double height)
    : clip_(std::move(clip)), clicked_(*this, std::move(screenName)), tileWidth_(width), tileHeight_(height) {
    if (auto animation = clip_->getChildByNameAs<display::MovieClip>("animation")) animation->gotoAndStop(1);
    const display::Rect tile{0, 0, width, height};
    area_ = std::make_shared<display::FitArea>(tile);
    area_->setFillColor(color);
    addChild(area_);

    // The art is drawn for the tablet's tile and placed whole inside this one; its background
    // reaches beyond it at the sides, cut at this tile's edges, so a wider tile shows no edge of it.
    auto background = clip_->getChildByName("background");
    display::Rect art = ArtBox;
    for (const auto& child : clip_->children())
        if (child != background) art = art.united(child->getBounds(clip_.get()));
    const auto place =
        display::FitArea::place(art, tile, display::ScaleMode::ProportionalInside,
                                display::HorizontalAlign::Center, display::VerticalAlign::Middle);
    clip_->setScaleX(place.scaleX);
    clip_->setScaleY(place.scaleY);
    clip_->setPosition(place.x, place.y);
    if (background) {
        auto edges =
            ShapeUtil::GetRectangleSprite(tile.width / place.scaleX, tile.height / place.scaleY, 0x000000,
                                          -place.x / place.scaleX, -place.y / place.scaleY);
        clip_->addChildAt(edges, 0);
        background->setMask(edges);
    }
    auto caption = clip_->getChildByNameAs<display::TextField>("text");
    const auto size = caption ? caption->getTextFormat(0).size : std::nullopt;
    if (size && captionSize(*size, place.scaleY) > *size) {
        // Larger than drawn: the box grows about its middle as far as the text needs, within the tile.
        const double middle = caption->y() + caption->boxHeight() / 2;
        changeTextSize(*caption, captionSize(*size, place.scaleY));
        caption->setBox(caption->boxWidth(), std::max(caption->boxHeight(), caption->textHeight()));
        caption->setY(std::min(middle - caption->boxHeight() / 2, ArtBox.bottom() - caption->boxHeight()));
    }
    area_->addChild(clip_);
}

void HomeMenuItem::playAnimation() {
    if (!clip_) return;
    if (auto animation = clip_->getChildByNameAs<display::MovieClip>("animation")) animation->play();
}

void HomeMenuItem::dispose() {
    clicked_.unsubscribeAll();
    removeChildren();
    area_.reset();
    clip_.reset();
}

}  // namespace smudge

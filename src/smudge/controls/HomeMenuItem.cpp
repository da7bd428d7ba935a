#include "smudge/controls/HomeMenuItem.h"

#include "display/TextField.h"
#include "kestrel/Device.h"

namespace smudge {
namespace {

constexpr double PhoneCaptionSize = 18;

// Gives the whole text of the field the format of its start with another size.
void changeTextSize(display::TextField& field, double size) {
    auto format = field.getTextFormat(0);
    format.size = size;
    field.setTextFormat(format);
}

}  // namespace

HomeMenuItem::HomeMenuItem(std::uint32_t color, std::string screenName,
                           std::shared_ptr<display::MovieClip> clip)
    : clip_(std::move(clip)), clicked_(*this, std::move(screenName)) {
    if (auto animation = clip_->getChildByNameAs<display::MovieClip>("animation")) animation->gotoAndStop(1);
    // The asset's caption is drawn for a tablet's tile; on a phone's smaller tile it would crowd it.
    if (kestrel::Device::isMobile()) {
        if (auto caption = clip_->getChildByNameAs<display::TextField>("text"))
            changeTextSize(*caption, PhoneCaptionSize);
    }
    area_ = std::make_shared<display::FitArea>(display::Rect{0, 0, ItemWidth, ItemHeight});
    area_->setFillColor(color);
    area_->setContent(clip_);
    addChild(area_);
}

void HomeMenuItem::playAnimation() {
    if (!clip_) return;
    if (auto animation = clip_->getChildByNameAs<display::MovieClip>("animation")) animation->play();
}

void HomeMenuItem::dispose() {
    clicked_.unsubscribeAll();
    if (area_) {
        area_->setContent(nullptr);
        removeChild(*area_);
        area_.reset();
    }
    clip_.reset();
}

}  // namespace smudge

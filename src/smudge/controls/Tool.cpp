/*
 * Wraps a picture as a button that can be tapped, tinted and disabled. The constructor only stores
 * the picture; Create sizes it, adds it as a child and binds the tap, which onTap turns into a
 * sound and a Clicked signal. After dispose the picture is gone, and setSelected does nothing.
 */
#include "smudge/controls/Tool.h"

#include "display/Event.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"

namespace smudge {
namespace {

constexpr double TintSeconds = 0.25;
constexpr std::uint32_t SelectedTint = 0xDBD3C3;
constexpr std::uint32_t PlainTint = 0xFFFFFF;
constexpr double DimmedAlpha = 0.5;

}  // namespace

Tool::Tool(std::shared_ptr<display::DisplayObject> asset, std::string id)
    : id_(std::move(id)), asset_(std::move(asset)) {}

void Tool::Create(double size) {
    asset_->setWidth(size);
    // The height follows through the scale: a 200 by 100 picture at size 50 gets scale 0.25 both
    // ways, so it is 25 high.
    asset_->setScaleY(asset_->scaleX());
    addChild(asset_);
    tap_ = std::make_unique<display::PointerBinding>(*this, display::EventType::Click,
                                                     [this](display::PointerEvent&) { onTap(); });
}

void Tool::onTap() {
    // A tool without a sound of its own (the painter's face) stays quiet.
    if (!soundName.empty()) kestrel::SoundManager::Instance().playSound(soundName);
    clicked_.dispatch(std::static_pointer_cast<Tool>(shared()));
}

void Tool::setSelected(bool selected) {
    if (selected == selected_ || !asset_) return;
    auto& juggler = motion::Juggler::main();
    // Quick taps must never leave two tints running on the picture.
    juggler.killTweensOf(asset_.get());
    juggler.to(asset_, TintSeconds, motion::TweenVars().tint(selected ? SelectedTint : PlainTint));
    selected_ = selected;
}

// Disabling without dim leaves the alpha as it is; enabling sets it to full again.
void Tool::toggleEnabled(bool enabled, bool dim) {
    setMouseEnabled(enabled);
    setMouseChildren(enabled);
    if (enabled)
        setAlpha(1);
    else if (dim)
        setAlpha(DimmedAlpha);
}

void Tool::dispose() {
    if (asset_) {
        // Stops a running tint while the picture is still held; a second dispose finds no picture
        // and skips this.
        motion::Juggler::main().killTweensOf(asset_.get());
        if (asset_->parent() == this) removeChild(*asset_);
    }
    clicked_.unsubscribeAll();
    tap_.reset();
    id_.clear();
    asset_.reset();
}

}  // namespace smudge

/*
 * Keeps at most one palette open beside the tool column. Showing a palette closes the one before
 * it, places and scales the new panel, and slides it in while its tool is marked as selected.
 * Replacement, a pick and dispose all end in closeCurrent, which undoes this.
 */
#include "smudge/controls/SubsetLayout.h"

#include "display/FitArea.h"
#include "display/MovieClip.h"
#include "kestrel/Device.h"
#include "motion/Ease.h"
#include "motion/Juggler.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/Tool.h"
#include "smudge/canvas/PainterLayout.h"

namespace smudge {
namespace {

constexpr double SlideSeconds = 0.25;
constexpr double SlideFromWidthFraction = 0.025;

}  // namespace

SubsetLayout::SubsetLayout() {
    using kestrel::Device;
    const double s = Device::scaleFactor();
    margin_ = 9 * s;
    horizontalPadding_ = 4 * s;
    verticalPadding_ = 14 * s;
    top_ = Device::toolbarHeight() + margin_;
    totalHeight_ = static_cast<std::int32_t>(Device::contentSize().height - 2 * margin_);
    // Palettes open beside the painter screen's tool column, where its canvas begins.
    left_ = PainterLayout::measure().canvasLeft;
}

void SubsetLayout::showSubset(std::shared_ptr<Subset> subset) {
    // The same palette again means its tool was tapped a second time: that closes it.
    if (current_ && current_->subset()->className() == subset->subset()->className()) {
        // Palettes are matched by class name, so a new clip of the same class counts as the same.
        // The new subset never becomes current and is disposed here.
        closeCurrent();
        subset->dispose();
        return;
    }
    closeCurrent();
    current_ = subset;
    current_->onDispose.subscribeOnce([this] { closeCurrent(); });
    place(*current_);
    current_->launcher()->setSelected(true);
}

void SubsetLayout::dispose() { closeCurrent(); }

void SubsetLayout::place(Subset& subset) {
    const auto& container = subset.container();
    container->setPosition(left_, top_);
    container->setHeight(totalHeight_);
    // Setting the height changes the vertical scale; copying it to the horizontal one keeps the
    // panel's proportions.
    container->setScaleX(container->scaleY());

    // The arrow lives in the scaled panel, so the tool's offset is divided by the scale: a tool at
    // 300 with top 60 and scale 2 gives 120.
    if (auto arrow = container->getChildByName("arrow"))
        arrow->setY((subset.launcher()->y() - top_) / container->scaleY());

    if (auto background = container->getChildByName("background")) {
        const display::Rect panel = background->getBounds(container.get());
        const display::Rect area{panel.x + horizontalPadding_, panel.y + verticalPadding_,
                                 panel.width - 2 * horizontalPadding_, panel.height - 2 * verticalPadding_};
        const auto& palette = subset.subset();
        const auto fit =
            display::FitArea::place(palette->localBounds(), area, display::ScaleMode::ProportionalInside,
                                    display::HorizontalAlign::Center, display::VerticalAlign::Middle);
        palette->setScaleX(fit.scaleX);
        palette->setScaleY(fit.scaleY);
        palette->setPosition(fit.x, fit.y);
    }

    addChild(container);
    const double deviceWidth = kestrel::Device::deviceSize().width;
    // The tween runs from these values to the present ones, so the panel must already stand in its
    // final place.
    motion::Juggler::main().from(container, SlideSeconds,
                                 motion::TweenVars()
                                     .x(left_ + SlideFromWidthFraction * deviceWidth)
                                     .alpha(0)
                                     .ease(motion::Ease::quartOut));
}

void SubsetLayout::closeCurrent() {
    if (!current_) return;
    // Moving it out first makes a nested closeCurrent do nothing, and the local pointer keeps the
    // subset alive until its dispose has returned.
    auto closing = std::move(current_);
    closing->launcher()->setSelected(false);
    auto container = closing->container();
    // Stops a slide still running when the palette is closed early.
    motion::Juggler::main().killTweensOf(container.get());
    if (container->parent() == this) removeChild(*container);
    closing->dispose();
}

}  // namespace smudge

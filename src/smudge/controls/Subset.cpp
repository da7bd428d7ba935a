#include "smudge/controls/Subset.h"

#include "assets/Library.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "smudge/utils/ClipUtil.h"
#include "smudge/controls/Tool.h"

namespace smudge {
namespace {

constexpr const char* PickSound = "subsetTool";

}  // namespace

Subset::Subset(std::shared_ptr<display::MovieClip> subset, std::shared_ptr<Tool> launcher,
               std::string toolType)
    : subset_(std::move(subset)),
      launcher_(std::move(launcher)),
      container_(kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("SubsetContainer")),
      toolType_(std::move(toolType)) {
    container_->addChild(subset_);
    const bool colors = toolType_ == TypeColorPicker;
    if (!colors && toolType_ != TypeDragAndDrop) return;
    for (const auto& child : subset_->children()) {
        auto* choice = dynamic_cast<display::MovieClip*>(child.get());
        if (!choice) continue;
        // The choice owns its listener and the subset removes it at dispose, so a plain pointer
        // to either is safe inside.
        auto id = colors ? choice->addEventListener(display::EventType::Click,
                                                    [this, choice](display::Event&) { pickColor(*choice); })
                         : choice->addEventListener(display::EventType::PointerDown,
                                                    [this, choice](display::Event&) { pickShape(*choice); });
        choices_.emplace_back(child, id);
    }
}

// A subset dropped without dispose must not leave its listeners behind on a palette that lives on.
Subset::~Subset() { detachChoices(); }

void Subset::detachChoices() {
    for (const auto& [choice, id] : choices_) choice->removeEventListener(id);
    choices_.clear();
}

void Subset::dispose() {
    detachChoices();
    if (subset_ && container_ && subset_->parent() == container_.get()) container_->removeChild(*subset_);
    onColorPicked.unsubscribeAll();
    onShapePicked.unsubscribeAll();
    container_.reset();
    subset_.reset();
    launcher_.reset();
}

void Subset::pickColor(display::DisplayObject& swatch) {
    onColorPicked.dispatch(swatch.colorTransform().color());
    kestrel::SoundManager::Instance().playSound(PickSound);
    // Whoever closes the palette may release this subset: nothing may follow.
    onDispose.dispatch();
}

void Subset::pickShape(const display::MovieClip& part) {
    onShapePicked.dispatch(ClipUtil::duplicate(part));
    kestrel::SoundManager::Instance().playSound(PickSound);
    onDispose.dispatch();
}

}  // namespace smudge

/*
 * Turns presses on the direct children of a palette clip into signals. The constructor puts the
 * clip in its panel and gives each movie clip child one listener, chosen by the tool type and the
 * child's name; the pick methods send out the value and play a sound. Colours and parts then
 * dispatch onDispose, which asks for the palette to be closed. The choices_ list ties each
 * listener to its child, so that detachChoices can undo them.
 */
#include "smudge/controls/Subset.h"

#include "assets/Library.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "smudge/utils/ClipUtil.h"
#include "smudge/controls/Tool.h"

#include <string_view>

namespace smudge {
namespace {

constexpr const char* PickSound = "subsetTool";
constexpr const char* SizeChoices[] = {"size1", "size2", "size3"};
constexpr std::string_view HueChoice = "hue";

// The size a choice stands for, or -1 for a colour or a part.
int sizeOf(const display::DisplayObject& choice) {
    // The index is also what onSizePicked delivers: "size2" gives 1.
    for (int i = 0; i < 3; ++i)
        if (choice.name() == SizeChoices[i]) return i;
    return -1;
}

}  // namespace

Subset::Subset(std::shared_ptr<display::MovieClip> subset, std::shared_ptr<Tool> launcher,
               std::string toolType)
    : subset_(std::move(subset)),
      launcher_(std::move(launcher)),
      container_(kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("SubsetContainer")),
      toolType_(std::move(toolType)) {
    container_->addChild(subset_);
    const bool colors = toolType_ == TypeColorPicker;
    // Any other type is still shown in its panel, but nothing in it can be picked.
    if (!colors && toolType_ != TypeDragAndDrop) return;
    for (const auto& child : subset_->children()) {
        auto* choice = dynamic_cast<display::MovieClip*>(child.get());
        if (!choice) continue;
        // The choice owns its listener and the subset removes it at dispose, so a plain pointer
        // to either is safe inside.
        const int size = colors ? sizeOf(*choice) : -1;
        // Names count only in a colour palette: a part called "size1" is still a part. A part
        // answers to the press, not the click, so its copy is there while the pointer is still
        // down.
        const bool hue = colors && choice->name().starts_with(HueChoice);
        auto id = size >= 0 ? choice->addEventListener(display::EventType::Click,
                                                       [this, size](display::Event&) { pickSize(size); })
                  : hue     ? choice->addEventListener(display::EventType::Click,
                                                       [this, choice](display::Event&) { pickHue(*choice); })
                  : colors
                      ? choice->addEventListener(display::EventType::Click,
                                                 [this, choice](display::Event&) { pickColor(*choice); })
                      : choice->addEventListener(display::EventType::PointerDown,
                                                 [this, choice](display::Event&) { pickShape(*choice); });
        // The stored pointer keeps the child alive until its listener is removed.
        choices_.emplace_back(child, id);
    }
}

// A subset dropped without dispose must not leave its listeners behind on a palette that lives on.
Subset::~Subset() { detachChoices(); }

// Clearing the list makes a second call harmless, as when the destructor follows dispose.
void Subset::detachChoices() {
    for (const auto& [choice, id] : choices_) choice->removeEventListener(id);
    choices_.clear();
}

void Subset::dispose() {
    detachChoices();
    // A palette clip since moved to another parent stays there.
    if (subset_ && container_ && subset_->parent() == container_.get()) container_->removeChild(*subset_);
    onColorPicked.unsubscribeAll();
    onShapePicked.unsubscribeAll();
    onSizePicked.unsubscribeAll();
    onHuePicked.unsubscribeAll();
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

void Subset::pickSize(int size) {
    onSizePicked.dispatch(size);
    kestrel::SoundManager::Instance().playSound(PickSound);
}

void Subset::pickHue(display::DisplayObject& hue) {
    onHuePicked.dispatch(hue.colorTransform().color());
    kestrel::SoundManager::Instance().playSound(PickSound);
}

void Subset::pickShape(const display::MovieClip& part) {
    // The palette keeps its own part, and subscribers get the copy. As in pickColor, the closing
    // request comes last.
    onShapePicked.dispatch(ClipUtil::duplicate(part));
    kestrel::SoundManager::Instance().playSound(PickSound);
    onDispose.dispatch();
}

}  // namespace smudge

#pragma once

#include "display/Sprite.h"
#include "kestrel/IDisposable.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <memory>
#include <string>

namespace smudge {

// One big button of a painter screen's tool column (and the painter's info button): an
// editor-made picture centred on the tool's origin, a sound on every tap, and a tinted look
// while selected.
class Tool final : public display::Sprite, public kestrel::IDisposable {
public:
    // `id` is empty for the info button.
    explicit Tool(std::shared_ptr<display::DisplayObject> asset, std::string id = {});

    // Key of the sound played on every tap; empty for the info button.
    std::string soundName;

    // Sizes the picture to `size` wide, in proportion, shows it and starts reporting taps.
    void Create(double size);
    // Every tap, after its sound.
    signals::Signal<std::shared_ptr<Tool>>& Clicked() { return clicked_; }

    const std::string& id() const { return id_; }
    const std::shared_ptr<display::DisplayObject>& asset() const { return asset_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    // A disabled tool lets every tap through and plays nothing; `dim` half fades it.
    void toggleEnabled(bool enabled, bool dim = true);
    void dispose() override;

private:
    void onTap();

    std::string id_;
    std::shared_ptr<display::DisplayObject> asset_;
    bool selected_ = false;
    signals::Signal<std::shared_ptr<Tool>> clicked_;
    std::unique_ptr<display::PointerBinding> tap_;
};

}  // namespace smudge

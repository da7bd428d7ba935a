#pragma once

#include "display/Event.h"
#include "display/MovieClip.h"
#include "kestrel/IDisposable.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace smudge {

class Tool;

// One opened palette: the palette clip in its panel, the tool that opened it, and the signals a
// pick is delivered through. The palette clip's direct child clips are the choices: swatches,
// whose full tint is their colour, or parts, which are copied when pressed. A colour palette may
// also offer sizes: its choices named "size1", "size2" and "size3" pick a size; and hues to start
// from: a choice whose name begins with "hue" picks its colour as a hue. The palette stays open
// after either, for the colour.
class Subset final : public kestrel::IDisposable {
public:
    static inline const std::string TypeColorPicker = "colorPicker";
    static inline const std::string TypeDragAndDrop = "dragAndDrop";

    // The panel is a new SubsetContainer from the asset library of the locator.
    Subset(std::shared_ptr<display::MovieClip> subset, std::shared_ptr<Tool> launcher, std::string toolType);
    ~Subset() override;

    signals::Signal<std::uint32_t> onColorPicked;                        // a swatch was tapped
    signals::Signal<std::shared_ptr<display::MovieClip>> onShapePicked;  // a fresh copy of the pressed part
    signals::Signal<int> onSizePicked;           // a size choice was tapped: 0, 1 or 2
    signals::Signal<std::uint32_t> onHuePicked;  // a hue was tapped
    signals::Signal<> onDispose;  // the palette asks to be closed, after every pick of a colour or part

    const std::shared_ptr<display::MovieClip>& subset() const { return subset_; }
    const std::shared_ptr<Tool>& launcher() const { return launcher_; }
    const std::shared_ptr<display::MovieClip>& container() const { return container_; }
    const std::string& toolType() const { return toolType_; }

    // Keeps the subscribers of onDispose.
    void dispose() override;

private:
    void detachChoices();
    void pickColor(display::DisplayObject& swatch);
    void pickShape(const display::MovieClip& part);
    void pickSize(int size);
    void pickHue(display::DisplayObject& hue);

    std::shared_ptr<display::MovieClip> subset_;
    std::shared_ptr<Tool> launcher_;
    std::shared_ptr<display::MovieClip> container_;
    std::string toolType_;
    // The choices listened to, each with its listener.
    std::vector<std::pair<std::shared_ptr<display::DisplayObject>, display::ListenerId>> choices_;
};

}  // namespace smudge

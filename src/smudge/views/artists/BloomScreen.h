#pragma once

#include "smudge/views/artists/ShapeArtistScreen.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace smudge {

class BloomBackgroundLayer;
class BloomLayer;

// The Bloom painter: over a garden with a vase, the child picks one of three flowers from the tool
// column and plants flowers by pressing on the picture; each head swells and shrinks while the
// finger is held. Selected flowers can be deleted from the toolbar.
class BloomScreen final : public ShapeArtistScreen {
public:
    // The screens that open a Bloom picture find it here by name.
    static void registerScreen();

    // With the id of a saved Bloom picture, the screen reopens it.
    explicit BloomScreen(std::optional<std::string> snapshotId = std::nullopt);

    void create() override;
    void dispose() override;

protected:
    void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) override;
    std::vector<std::shared_ptr<Tool>> getTools() override;
    std::shared_ptr<display::MovieClip> getInfoButtonAsset() override;
    // The face is drawn smaller within its clip than the other painters'.
    double infoFaceAllowance() const override { return 20; }

    // The painting lies where it lay in the saved picture, fitted into this canvas with it, so
    // that the flowers stand where they stood on it.
    void placeSavedBackground(const ShapeCanvasSnapshot& saved, const Mapping& mapping) override;

    bool reopen(const Snapshot& picture, bool draft) override;

private:
    // A saved flower on the layer, at its place and with its head's scale and colours.
    static void plant(BloomLayer& flowers, const ShapeSpec& spec,
                      const std::shared_ptr<display::MovieClip>& flower);
    // The painting where it lay in the saved picture, mapped with the flowers.
    static void placePainting(const ShapeCanvasSnapshot& saved, const Mapping& mapping,
                              BloomBackgroundLayer& background);

private:
    std::shared_ptr<BloomBackgroundLayer> backgroundLayer_;
    std::shared_ptr<BloomLayer> flowerLayer_;
    // One flower of each kind, by the id of its tool; the layer plants copies of the chosen one.
    std::map<std::string, std::shared_ptr<display::MovieClip>> templates_;
};

}  // namespace smudge

#pragma once

#include "smudge/views/artists/ShapeArtistScreen.h"

#include <memory>
#include <optional>
#include <string>

namespace smudge {

class BackgroundLayer;
class CollageLayer;

// The Collage painter: a face built from face, eye, nose and mouth parts dragged from four
// palettes onto a background whose colour comes from a fifth. Selected parts can be deleted
// from the toolbar.
class CollageScreen final : public ShapeArtistScreen {
public:
    // The screens that open a Collage picture find it here by name.
    static void registerScreen();

    // With the id of a saved Collage picture, the screen reopens it.
    explicit CollageScreen(std::optional<std::string> snapshotId = std::nullopt);

    void create() override;
    void dispose() override;

protected:
    void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) override;
    std::vector<std::shared_ptr<Tool>> getTools() override;
    std::shared_ptr<display::MovieClip> getInfoButtonAsset() override;

    bool reopen(const Snapshot& picture, bool draft) override;

private:
    // A saved picture on the layers of a canvas of its own size, to be drawn at once.
    static void drawForPrint(const ShapeCanvasSnapshot& saved, BackgroundLayer& background,
                             CollageLayer& parts);
    static void placePart(CollageLayer& parts, const ShapeSpec& spec,
                          const std::shared_ptr<display::MovieClip>& part);

private:
    std::shared_ptr<BackgroundLayer> backgroundLayer_;
    std::shared_ptr<CollageLayer> shapeLayer_;
};

}  // namespace smudge

#pragma once

#include "smudge/views/artists/ArtistScreen.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace display {
class DisplayObject;
}

namespace smudge {

class FreeLayer;
class Subset;
enum class FreeTool;

// The free-drawing painter: blank paper and real tools. A crayon, a felt pen and a paint brush,
// each in three sizes and any colour; an eraser in three sizes; a fill; and stamps of the app's
// own faces, eyes, noses, mouths and flowers. The tool in hand stands out of the column, the
// colour chosen shows on every tool that paints, and a line tool's dots tell its size.
class FreeScreen final : public ArtistScreen {
public:
    // The screens that open a free drawing find it here by name.
    static void registerScreen();

    // With the id of a saved free drawing, the screen reopens it.
    explicit FreeScreen(std::optional<std::string> snapshotId = std::nullopt);
    ~FreeScreen() override;

    void create() override;
    void dispose() override;

protected:
    void onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) override;
    std::vector<std::shared_ptr<Tool>> getTools() override;
    std::shared_ptr<display::MovieClip> getInfoButtonAsset() override;
    bool reopen(const Snapshot& picture, bool draft) override;

private:
    void markTools();
    void takeUp(FreeTool tool);
    void showColor(std::uint32_t color);
    void showSize(FreeTool tool);
    void openPalette(const std::shared_ptr<Tool>& launcher, const std::string& paletteClass,
                     const std::string& type, std::optional<FreeTool> sizesOf);

    std::shared_ptr<FreeLayer> drawingLayer_;
    std::map<std::string, std::shared_ptr<display::MovieClip>> colorMarks_;  // by tool id
    std::map<std::string, std::shared_ptr<display::MovieClip>> sizeMarks_;   // by tool id
    std::map<std::string, double> columnX_;                                  // where each tool stands
};

}  // namespace smudge

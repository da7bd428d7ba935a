#pragma once

#include "smudge/canvas/CanvasFixture.h"

#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace smudge::testing {

// A Bloom canvas of 800 x 600 at (100, 100) over an asset library of our own. The painting is
// 1000 x 500, so it covers the area at 1.2 times and stands 200 to the left: the vase (100 x 100
// at (450, 300) in the painting) is at (340, 360), 120 x 120, and the forbidden strip along the
// painting's bottom covers the area from y = 480 down. Petals are 10 x 10 squares, drawn white:
// BloomFlower1 has a head of five in a row, BloomFlower2 of sixteen in a square, BloomFlower3 of
// sixteen made of three parts each; BloomWeed is like BloomFlower1 under another name.
class BloomFixture : public CanvasFixture {
public:
    std::string assetRoot() const override { return BloomAssets::root(); }

    void TearDown() override {
        if (canvas) canvas->dispose();
        CanvasFixture::TearDown();
    }

    void makeBloomCanvas() {
        canvas = std::make_shared<Canvas>(800, 600);
        canvas->setPosition(CanvasLeft, CanvasTop);
        scenery = std::make_shared<BloomBackgroundLayer>();
        flowers = std::make_shared<BloomLayer>();
        canvas->addLayer(scenery).addLayer(flowers).init();
        attach(canvas);
    }

    // The flower planted last.
    std::shared_ptr<display::MovieClip> lastFlower() const {
        return flowers->numChildren() ? std::dynamic_pointer_cast<display::MovieClip>(
                                            flowers->getChildAt(flowers->numChildren() - 1))
                                      : nullptr;
    }
    static std::shared_ptr<display::DisplayObject> headOf(const display::MovieClip& flower) {
        return flower.getChildByName("flower");
    }

    std::shared_ptr<BloomBackgroundLayer> scenery;
    std::shared_ptr<BloomLayer> flowers;

private:
    class BloomAssets {
    public:
        static const std::string& root() {
            static const BloomAssets assets;
            return assets.root_;
        }

    private:
        BloomAssets()
            : dir_(std::filesystem::temp_directory_path() /
                   ("smudge-bloom-assets-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(dir_);
            writeSvg(dir_ / "scene.svg", 1000, 500, "#a9ddf3");
            writeSvg(dir_ / "vase.svg", 100, 100, "#5b9bd5");
            writeSvg(dir_ / "table.svg", 1000, 100, "#fff4da");
            writeSvg(dir_ / "petal.svg", 10, 10, "#ffffff");
            std::ostringstream json;
            json << R"({"classes": {
  "BloomScene": {"kind": "clip", "children": [{"svg": "scene.svg"}]},
  "BloomVase": {"kind": "clip", "children": [{"svg": "vase.svg"}]},
  "BloomTable": {"kind": "clip", "children": [{"svg": "table.svg"}]},
  "BloomBackground": {"kind": "clip", "children": [
    {"class": "BloomScene"}, {"class": "BloomVase", "name": "vase", "x": 450, "y": 300},
    {"class": "BloomTable", "name": "forbiddenArea", "y": 400}]},
  "BloomPetal": {"kind": "clip", "children": [{"svg": "petal.svg"}]},
  "BloomSplitPetal": {"kind": "clip", "children": [
    {"class": "BloomPetal"}, {"class": "BloomPetal", "scale": 0.6}, {"class": "BloomPetal", "scale": 0.3}]},
)";
            head(json, "BloomRowHead", "BloomPetal", 5, 5);
            head(json, "BloomSquareHead", "BloomPetal", 16, 4);
            head(json, "BloomSplitHead", "BloomSplitPetal", 16, 4);
            json << R"(
  "BloomFlower1": {"kind": "clip", "children": [{"class": "BloomRowHead", "name": "flower"}]},
  "BloomFlower2": {"kind": "clip", "children": [{"class": "BloomSquareHead", "name": "flower"}]},
  "BloomFlower3": {"kind": "clip", "children": [{"class": "BloomSplitHead", "name": "flower"}]},
  "BloomWeed": {"kind": "clip", "children": [{"class": "BloomRowHead", "name": "flower"}]}
}})";
            std::ofstream(dir_ / "library.json") << json.str();
            root_ = dir_.string();
        }
        ~BloomAssets() { std::filesystem::remove_all(dir_); }

        // A head of `count` petals in rows of `columns`, centred on its origin.
        static void head(std::ostream& json, const char* name, const char* petal, int count, int columns) {
            const int rows = (count + columns - 1) / columns;
            json << "  \"" << name << "\": {\"kind\": \"clip\", \"children\": [";
            for (int i = 0; i < count; ++i)
                json << (i ? ", " : "") << "{\"class\": \"" << petal << "\", \"name\": \"petal_" << i + 1
                     << "\", \"x\": " << (i % columns) * 10 - columns * 5
                     << ", \"y\": " << (i / columns) * 10 - rows * 5 << "}";
            json << "]},\n";
        }

        std::filesystem::path dir_;
        std::string root_;
    };
};

}  // namespace smudge::testing

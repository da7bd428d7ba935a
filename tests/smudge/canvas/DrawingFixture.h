#pragma once

#include "smudge/canvas/CanvasFixture.h"

#include "display/BitmapData.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/utils/FileStreamAsyncWritter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace smudge::testing {

// A drawing canvas like the painters' over the app's own writer queue: 800 x 600 at (100, 100),
// a beige background layer and a drawing layer of the test's kind.
class DrawingFixture : public CanvasFixture {
public:
    void SetUp() override {
        CanvasFixture::SetUp();
        useRealStore();
    }

    void TearDown() override {
        settle();
        if (canvas) canvas->dispose();
        CanvasFixture::TearDown();
    }

    // `scaling` as the painters pass it to setScaling. A canvas made before is let go.
    template <typename Layer>
    std::shared_ptr<Layer> makeDrawingCanvas(double scaling = 1, double width = 800, double height = 600) {
        if (canvas) canvas->dispose();
        canvas = std::make_shared<Canvas>(width, height);
        canvas->setPosition(CanvasLeft, CanvasTop);
        background = std::make_shared<BackgroundLayer>(Beige);
        auto layer = std::make_shared<Layer>();
        canvas->setScaling(scaling).addLayer(background).addLayer(layer).init();
        attach(canvas);
        return layer;
    }

    // Holds the writer queue: the writes queued from now on wait until `settle`, because the queue
    // starts the next write only once the UI thread has heard of this one.
    void holdWrites() {
        kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>()->enqueue(
            std::make_shared<FileStreamAsyncWritter>(storage / "held.bin", std::vector<std::uint8_t>(16)));
    }

    std::vector<std::filesystem::path> cacheFiles() const { return filesIn(storage / "cache"); }

    static std::shared_ptr<display::BitmapData> filled(int width, int height, std::uint32_t argb) {
        return std::make_shared<display::BitmapData>(width, height, true, argb);
    }
};

}  // namespace smudge::testing

// The Poster mode's two costs on the UI thread: turning a new photo into the grey print that
// fills the canvas (cover, crop, grey) from a 1024 x 768 and a 2048 x 1536 photo, against the
// 25 ms of one frame at 40 frames per second; and one dab of the brush early in a stroke and
// late in it, which must cost the same.
#include "display/BitmapData.h"
#include "host/UiThread.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/PosterLayer.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/ColorEffectUtil.h"
#include "smudge/canvas/PainterLayout.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path& storageDir() {
    static const auto dir = bench::storageDir("poster");
    return dir;
}

// A photo with colour everywhere: smooth gradients, so that resampling has work to do.
std::shared_ptr<display::BitmapData> photo(int width, int height) {
    auto bitmap = std::make_shared<display::BitmapData>(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = std::uint32_t(x * 255 / width), g = std::uint32_t(y * 255 / height);
            bitmap->setPixel32(x, y, 0xFF000000 | r << 16 | g << 8 | ((r + g) / 2));
        }
    return bitmap;
}

// The photo as the screen receives it, resized to cover the canvas and turned grey: the tablet's
// canvas of 863 x 658.
void BM_PrintFromPhoto(benchmark::State& state) {
    auto app = bench::startApp(1024, 768, storageDir());
    const auto layout = smudge::PainterLayout::measure();
    const double width = layout.canvasWidth, height = layout.canvasHeight;
    auto source = photo(int(state.range(0)), int(state.range(0)) * 3 / 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto received = source->clone();
        state.ResumeTiming();
        auto print = smudge::BitmapDataUtil::resizeBitmapData(received, width, height, true);
        benchmark::DoNotOptimize(smudge::ColorEffectUtil::toBlackAndWhite(print));
    }
    state.counters["printPixels"] = width * height;
}
BENCHMARK(BM_PrintFromPhoto)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tablet's Poster canvas with a print, painting in orange.
struct PosterCanvas {
    bench::StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::PosterLayer> layer;

    PosterCanvas() : app(bench::startApp(1024, 768, storageDir())) {
        const auto layout = smudge::PainterLayout::measure();
        canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
        canvas->setPosition(layout.canvasLeft, 85);
        layer = std::make_shared<smudge::PosterLayer>();
        canvas->setScaling(1).addLayer(std::make_shared<smudge::BackgroundLayer>()).addLayer(layer).init();
        app.root->addChild(canvas);
        const auto& b = canvas->defaultBounds();
        layer->setBackgroundBitmapData(
            smudge::ColorEffectUtil::toBlackAndWhite(photo(int(b.width), int(b.height))), false);
        layer->setBrushColor(0xFF9F1C);
    }
    ~PosterCanvas() {
        settle();
        canvas->dispose();
        std::filesystem::remove_all(storageDir());
    }
    static void settle() {
        if (!host::UiThread::settle(std::chrono::seconds(30))) std::abort();
    }

    // The finger's way: loops across the canvas, a few pixels a move.
    display::Point along(int move) const {
        const double t = move * 0.02;
        return {canvas->x() + 430 + 300 * std::cos(t), canvas->y() + 330 + 250 * std::sin(1.7 * t)};
    }
};

// The dab of the given move of a stroke: the stroke so far is laid down untimed, then the one
// move is timed, so a dab late in a long stroke can be set against one early in it.
void BM_DabAtMove(benchmark::State& state) {
    PosterCanvas poster;
    const int move = int(state.range(0));
    auto& stage = *poster.app.stage;
    for (auto _ : state) {
        state.PauseTiming();
        poster.layer->resetDrawingBitmap();
        stage.pointerDown(poster.along(0));
        for (int i = 1; i < move; ++i) stage.pointerMove(poster.along(i));
        state.ResumeTiming();
        stage.pointerMove(poster.along(move));
        state.PauseTiming();
        stage.pointerUp(poster.along(move));
        poster.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DabAtMove)->Arg(10)->Arg(500)->Iterations(60)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

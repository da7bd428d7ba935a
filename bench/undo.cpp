// What the undo history costs: 200 strokes in Splatter and in Poster on a 1024 x 768 tablet, each
// a press, a finger moving for half a second and a release, with the app's event loop turning
// between them. Reports the bytes of undo copies in the cache folder, the memory the process
// holds beyond what it held before the first stroke, and its peak beyond it, in MB; the same once
// all 200 are stepped back and once they are all stepped forward again, with the mean time of one
// step each way; and what the end of a stroke across the whole canvas costs the UI thread.
#include "BenchSupport.h"
#include "ProcessMemory.h"

#include "host/UiThread.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/PosterLayer.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/utils/ColorEffectUtil.h"
#include "smudge/utils/PixelPatch.h"
#include "smudge/views/artists/ArtistScreen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>

namespace {

constexpr int Strokes = 200;
constexpr int MovesPerStroke = 20;  // a move every frame of 25 ms

void settle() {
    if (!host::UiThread::settle(std::chrono::seconds(60))) std::abort();
}

std::uintmax_t folderBytes(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// A painter's canvas as its screen builds it; Poster gets a grey print to colour.
template <class Layer>
struct DrawingCanvas {
    explicit DrawingCanvas(const std::string& name)
        : storage(bench::storageDir("undo-" + name)), app(bench::startApp(1024, 768, storage)) {
        motion::Juggler::main().reset();
        motion::Random::seed(3);
        const auto layout = smudge::PainterLayout::measure();
        canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
        canvas->setPosition(layout.canvasLeft, kestrel::Device::toolbarHeight());
        layer = std::make_shared<Layer>();
        canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
            .addLayer(std::make_shared<smudge::BackgroundLayer>(0xEAE4D6))
            .addLayer(layer)
            .init();
        app.root->addChild(canvas);
        const auto& b = canvas->defaultBounds();
        if constexpr (std::is_same_v<Layer, smudge::PosterLayer>) {
            auto print =
                std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFB0B0B0);
            layer->setBackgroundBitmapData(smudge::ColorEffectUtil::toBlackAndWhite(print), false);
        }
    }
    ~DrawingCanvas() {
        settle();
        canvas->dispose();
        std::filesystem::remove_all(storage);
    }

    // A stroke from a random place in a random direction, in a colour of its own.
    void stroke(int n) {
        layer->setBrushColor(0x204080u + std::uint32_t(n) * 0x0A1B2Cu);
        const display::Rect b = canvas->getBounds(app.stage.get());
        display::Point at{b.x + b.width * (0.1 + 0.8 * motion::Random::uniform()),
                          b.y + b.height * (0.1 + 0.8 * motion::Random::uniform())};
        const double angle = 2 * std::numbers::pi * motion::Random::uniform();
        auto& stage = *app.stage;
        stage.pointerDown(at);
        for (int i = 0; i < MovesPerStroke; ++i) {
            at = {std::clamp(at.x + 12 * std::cos(angle), b.x + 1, b.right() - 1),
                  std::clamp(at.y + 12 * std::sin(angle), b.y + 1, b.bottom() - 1)};
            motion::Juggler::main().advance(25);
            stage.pointerMove(at);
        }
        stage.pointerUp(at);
        // The event loop turns between strokes: the writes that have landed report back.
        host::UiThread::runPending();
    }

    std::filesystem::path storage;
    bench::StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<Layer> layer;
};

template <class Layer>
void BM_Strokes(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        DrawingCanvas<Layer> scene(name);
        settle();
        const double before = bench::statusMb("VmRSS:");
        bench::resetPeak();
        for (int n = 0; n < Strokes; ++n) scene.stroke(n);
        const double peak = bench::statusMb("VmHWM:");
        settle();
        state.counters["cacheMB"] = double(folderBytes(scene.storage / smudge::Constants::CacheFolder)) / 1e6;
        state.counters["extraMB"] = bench::statusMb("VmRSS:") - before;
        state.counters["peakExtraMB"] = peak - before;
        std::printf("%s, %d strokes: cache %.2f MB, memory %+.1f MB (peak %+.1f MB)\n", name, Strokes,
                    state.counters["cacheMB"].value, state.counters["extraMB"].value,
                    state.counters["peakExtraMB"].value);

        auto& history = *scene.canvas->state();
        const auto allSteps = [&](void (smudge::CanvasState::*step)()) {
            double ms = 0;
            for (int n = 0; n < Strokes; ++n) {
                const auto start = std::chrono::steady_clock::now();
                (history.*step)();
                ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                          .count();
                host::UiThread::runPending();
            }
            settle();
            return ms / Strokes;
        };
        state.counters["stepBackMs"] = allSteps(&smudge::CanvasState::stepBack);
        state.counters["backCacheMB"] =
            double(folderBytes(scene.storage / smudge::Constants::CacheFolder)) / 1e6;
        state.counters["backExtraMB"] = bench::statusMb("VmRSS:") - before;
        state.counters["stepForwardMs"] = allSteps(&smudge::CanvasState::stepForward);
        state.counters["forwardExtraMB"] = bench::statusMb("VmRSS:") - before;
        state.counters["forwardPeakExtraMB"] = bench::statusMb("VmHWM:") - before;
        std::printf(
            "%s, all stepped back: %.2f ms a step, cache %.2f MB, memory %+.1f MB; all stepped forward: "
            "%.2f ms a step, memory %+.1f MB (peak %+.1f MB)\n",
            name, state.counters["stepBackMs"].value, state.counters["backCacheMB"].value,
            state.counters["backExtraMB"].value, state.counters["stepForwardMs"].value,
            state.counters["forwardExtraMB"].value, state.counters["forwardPeakExtraMB"].value);
    }
}
// What the end of a stroke costs on the UI thread: finding the rectangle it changed and
// compressing the drawing of before it there, for a stroke across the whole tablet canvas over
// earlier paint.
void BM_StrokeEnd(benchmark::State& state) {
    auto app = bench::startApp(1024, 768, bench::storageDir("undo-end"));
    const auto layout = smudge::PainterLayout::measure();
    const int width = layout.canvasWidth, height = layout.canvasHeight;
    display::BitmapData before(width, height, true, 0x00000000);
    for (int y = 0; y < height; y += 7) before.fillRect({0, double(y), double(width), 3}, 0xFF2040A0);
    auto after = before.clone();
    after->fillRect({0, 0, double(width), double(height)}, 0x80E4312B);
    for (auto _ : state) {
        const display::Rect changed = after->differenceBounds(before);
        benchmark::DoNotOptimize(smudge::PixelPatch::take(before, changed));
    }
    std::filesystem::remove_all(bench::storageDir("undo-end"));
}
BENCHMARK(BM_StrokeEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Splatter(benchmark::State& state) { BM_Strokes<smudge::SplatterLayer>(state, "Splatter"); }
void BM_Poster(benchmark::State& state) { BM_Strokes<smudge::PosterLayer>(state, "Poster"); }
BENCHMARK(BM_Splatter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Poster)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

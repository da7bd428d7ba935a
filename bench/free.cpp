// Free drawing under a finger: the cost of one move of each line tool early in a stroke (the 10th)
// and late (the 500th), a fill of the whole canvas, and a stamp placed at its largest, on a
// 1024 x 768 screen and a 2048 x 1536 tablet; and a fill of a whole drawing of 2048 x 1536 pixels
// itself. A tool that paints only what each move adds costs the same late as early.
#include "BenchSupport.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "host/UiThread.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/FloodFill.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/FreeLayer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace {

using smudge::FreeTool;

// A free-drawing canvas as its screen builds it, on a device of the given width.
struct FreeCanvas {
    explicit FreeCanvas(int width) : app(bench::startApp(width, width * 3 / 4, bench::storageDir("free"))) {
        motion::Juggler::main().reset();
        motion::Random::seed(1);
        const auto layout = smudge::PainterLayout::measure();
        canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
        canvas->setPosition(layout.canvasLeft, kestrel::Device::toolbarHeight());
        layer = std::make_shared<smudge::FreeLayer>();
        canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
            .addLayer(std::make_shared<smudge::BackgroundLayer>(0xFFFFFF))
            .addLayer(layer)
            .init();
        app.root->addChild(canvas);
        layer->setBrushColor(0x3A86FF);
    }

    display::Point at(double x, double y) const {
        const display::Rect b = canvas->getBounds(app.stage.get());
        return {b.x + b.width * x, b.y + b.height * y};
    }

    // The press queues the drawing as it was for its undo step; that write is done before
    // anything is measured, as it is long before a finger's 10th move.
    void settle() { host::UiThread::settle(std::chrono::seconds(20)); }
    void forget() {
        settle();
        canvas->reset();
    }

    bench::StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::FreeLayer> layer;
};

double secondsOf(const std::function<void()>& work) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// The `range(2)`th move of tool `range(1)` at its largest, round a circle, 12 pixels a move.
void BM_Move(benchmark::State& state) {
    FreeCanvas scene(int(state.range(0)));
    const auto tool = FreeTool(state.range(1));
    const auto move = state.range(2);
    scene.layer->setTool(tool);
    scene.layer->setSize(tool, 2);
    const display::Rect b = scene.canvas->getBounds(scene.app.stage.get());
    auto on = [&](std::int64_t i) { return bench::onCircle(b, double(i), 12); };
    for (auto _ : state) {
        scene.app.stage->pointerDown(on(0));
        scene.settle();
        for (std::int64_t i = 1; i < move; ++i) scene.app.stage->pointerMove(on(i));
        state.SetIterationTime(secondsOf([&] { scene.app.stage->pointerMove(on(move)); }));
        scene.app.stage->pointerUp(on(move));
        scene.forget();
    }
}

// A tap of the fill on the blank canvas, which fills all of it.
void BM_FillCanvas(benchmark::State& state) {
    FreeCanvas scene(int(state.range(0)));
    scene.layer->setTool(FreeTool::Fill);
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            scene.app.stage->pointerDown(scene.at(0.5, 0.5));
            scene.app.stage->pointerUp(scene.at(0.5, 0.5));
        }));
        scene.forget();
    }
}

// The fill itself over a whole blank drawing of `range(0)` x 3/4 of it pixels.
void BM_FillDrawing(benchmark::State& state) {
    const int width = int(state.range(0));
    display::BitmapData drawing(width, width * 3 / 4, true, 0);
    for (auto _ : state) {
        state.PauseTiming();
        drawing.fillRect(drawing.rect(), 0);
        state.ResumeTiming();
        smudge::FloodFill::fill(drawing, width / 2, width * 3 / 8, 0xFF0000, 0xFFFFFF);
    }
}

// A face stamp held until it is at its largest, from the press to the paint of its release.
void BM_Stamp(benchmark::State& state) {
    FreeCanvas scene(int(state.range(0)));
    scene.layer->setTool(FreeTool::Stamp);
    scene.layer->setStamp(scene.app.library->createClip("CollageFaces_1"));
    const double held = (smudge::FreeLayer::LargestStamp - smudge::FreeLayer::SmallestStamp) /
                        smudge::FreeLayer::StampGrowthPerSecond * 1000;
    for (auto _ : state) {
        scene.app.stage->pointerDown(scene.at(0.5, 0.5));
        scene.settle();
        for (double t = 0; t < held; t += 25) motion::Juggler::main().advance(25);
        state.SetIterationTime(secondsOf([&] { scene.app.stage->pointerUp(scene.at(0.5, 0.5)); }));
        scene.forget();
    }
}

void movesOfEveryTool(benchmark::internal::Benchmark* b) {
    for (int width : {1024, 2048})
        for (auto tool : {FreeTool::Crayon, FreeTool::Pen, FreeTool::Brush, FreeTool::Eraser})
            for (int count : {10, 500}) b->Args({width, int(tool), count});
}

BENCHMARK(BM_Move)
    ->Apply(movesOfEveryTool)
    ->UseManualTime()
    ->Iterations(12)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillCanvas)
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDrawing)
    ->Arg(1024)
    ->Arg(2048)
    ->Iterations(10)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stamp)->Arg(1024)->Arg(2048)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(
    benchmark::kMillisecond);

// Keeps each benchmark's median time by name for the closing lines.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
    double median(const std::string& name) { return medians[name]; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* names[] = {"crayon", "pen", "brush", "eraser"};
    for (int width : {1024, 2048})
        for (int tool = 0; tool < 4; ++tool) {
            const std::string key = "BM_Move/" + std::to_string(width) + "/" + std::to_string(tool) + "/";
            const double early = reporter.median(key + "10"), late = reporter.median(key + "500");
            std::printf("%s move at %d, 500th/10th: %.2f (%.3f ms)\n", names[tool], width,
                        early > 0 ? late / early : 0.0, late);
        }
    for (int width : {1024, 2048})
        std::printf("fill of the canvas at %d: %.2f ms; of a %d x %d drawing: %.2f ms; stamp: %.2f ms\n",
                    width, reporter.median("BM_FillCanvas/" + std::to_string(width)), width, width * 3 / 4,
                    reporter.median("BM_FillDrawing/" + std::to_string(width)),
                    reporter.median("BM_Stamp/" + std::to_string(width)));
    return 0;
}

// The Splatter brush under a finger: the cost of one 20 ms tick of a held finger and of one move,
// early in a stroke (the 10th) and late (the 500th), on a 1024 x 768 screen and a 2048 x 1536
// tablet. A brush that renders only what each tick or move adds costs the same late as early.
#include "BenchSupport.h"

#include "host/UiThread.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/PainterLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>

namespace {

// A Splatter canvas as the Splatter screen builds it, on a device of the given width.
struct SplatterCanvas {
    explicit SplatterCanvas(int width)
        : app(bench::startApp(width, width * 3 / 4, bench::storageDir("splatter"))) {
        motion::Juggler::main().reset();
        motion::Random::seed(1);
        auto made = bench::addSplatterCanvas(app);
        canvas = made.canvas;
        layer = made.layer;
    }

    // A stage point of the canvas, `x` and `y` from 0 to 1.
    display::Point at(double x, double y) const {
        const display::Rect b = canvas->getBounds(app.stage.get());
        return {b.x + b.width * x, b.y + b.height * y};
    }

    // The press queues the drawing as it was for its undo step; a finger takes far longer to reach
    // its 10th tick or move than that write takes, so it is done before anything is measured.
    void pressWritten() { host::UiThread::settle(std::chrono::seconds(20)); }

    // Forgets the stroke: its undo copy, the writes it queued, the paint.
    void forget() {
        host::UiThread::settle(std::chrono::seconds(20));
        canvas->reset();
    }

    bench::StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::SplatterLayer> layer;
};

// The processor time the UI thread spends on `work`.
double secondsOf(const std::function<void()>& work) {
    const double start = bench::threadSeconds();
    work();
    return bench::threadSeconds() - start;
}

// The `state.range(1)`th tick of a finger held still.
void BM_Tick(benchmark::State& state) {
    SplatterCanvas scene(int(state.range(0)));
    const auto tick = state.range(1);
    auto& juggler = motion::Juggler::main();
    for (auto _ : state) {
        scene.app.stage->pointerDown(scene.at(0.5, 0.5));
        scene.pressWritten();
        for (int i = 1; i < tick; ++i) juggler.advance(20);
        state.SetIterationTime(secondsOf([&] { juggler.advance(20); }));
        scene.app.stage->pointerUp(scene.at(0.5, 0.5));
        scene.forget();
    }
}

// The `state.range(1)`th move of a finger going round a circle, 12 pixels a move.
void BM_Move(benchmark::State& state) {
    SplatterCanvas scene(int(state.range(0)));
    const auto move = state.range(1);
    const display::Rect b = scene.canvas->getBounds(scene.app.stage.get());
    auto on = [&](std::int64_t i) { return bench::onCircle(b, double(i), 12); };
    for (auto _ : state) {
        scene.app.stage->pointerDown(on(0));
        scene.pressWritten();
        for (std::int64_t i = 1; i < move; ++i) scene.app.stage->pointerMove(on(i));
        state.SetIterationTime(secondsOf([&] { scene.app.stage->pointerMove(on(move)); }));
        scene.app.stage->pointerUp(on(move));
        scene.forget();
    }
}

void sizesAndCounts(benchmark::internal::Benchmark* b) {
    for (int width : {1024, 2048})
        for (int count : {10, 500}) b->Args({width, count});
}

// A tick or a move takes a fraction of a millisecond, so other work on the machine easily doubles
// one run: the median of five runs is what the closing lines compare.
BENCHMARK(BM_Tick)
    ->Apply(sizesAndCounts)
    ->UseManualTime()
    ->Iterations(12)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)
    ->Apply(sizesAndCounts)
    ->UseManualTime()
    ->Iterations(12)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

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
    double median(const std::string& kind, int width, int count) {
        return medians["BM_" + kind + "/" + std::to_string(width) + "/" + std::to_string(count)];
    }
    // The larger of the two screens' late-to-early ratios.
    double ratio(const std::string& kind) {
        double worst = 0;
        for (int width : {1024, 2048}) {
            const double early = median(kind, width, 10);
            if (early > 0) worst = std::max(worst, median(kind, width, 500) / early);
        }
        return worst;
    }
    // The slowest of the screens' late medians, in milliseconds.
    double slowest(const std::string& kind) {
        return std::max(median(kind, 1024, 500), median(kind, 2048, 500));
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("tick 500/10: %.2f\n", reporter.ratio("Tick"));
    std::printf("move 500/10: %.2f\n", reporter.ratio("Move"));
    std::printf("slowest tick: %.3f ms, slowest move: %.3f ms\n", reporter.slowest("Tick"),
                reporter.slowest("Move"));
    return 0;
}

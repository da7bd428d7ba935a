// The sound of painting in Splatter on a 2048 x 1536 tablet: a stroke of forty frames dragged round
// a circle and forty held still, every drop sound on. Measured: what the UI thread spends on one
// frame of the stroke with its sounds and without them, and what the audio thread spends mixing
// them, as a share of one core.
#include "BenchSupport.h"

#include "host/UiThread.h"
#include "host/audio/Mixer.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/views/artists/SplatterSounds.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Width = 2048;
constexpr int MovingFrames = 40;
constexpr int HeldFrames = 40;
constexpr double FrameMs = 25;

struct SplatterScene {
    explicit SplatterScene(bool withSounds)
        : app(bench::startApp(Width, Width * 3 / 4, bench::storageDir("sound"))) {
        motion::Juggler::main().reset();
        motion::Random::seed(1);
        auto& sounds = kestrel::SoundManager::Instance();
        if (!sounds.on()) sounds.setOn(true);
        smudge::ActionSounds::registerAll();
        auto made = bench::addSplatterCanvas(app);
        canvas = made.canvas;
        layer = made.layer;
        if (withSounds) splatterSounds = std::make_unique<smudge::SplatterSounds>(*layer);
    }
    ~SplatterScene() {
        splatterSounds.reset();
        host::UiThread::settle(std::chrono::seconds(20));
    }

    display::Point onCircle(int i) const {
        return bench::onCircle(canvas->getBounds(app.stage.get()), i, 24);
    }

    // One stroke; the UI thread's seconds for all its frames, and the mixer's for their sound.
    std::pair<double, double> stroke() {
        auto& juggler = motion::Juggler::main();
        auto& mixer = *kestrel::SoundManager::Instance().mixer();
        double ui = 0;
        double audio = 0;
        auto frame = [&](const std::function<void()>& input) {
            double start = bench::threadSeconds();
            input();
            juggler.advance(FrameMs);
            ui += bench::threadSeconds() - start;
            start = bench::threadSeconds();
            mixer.render(FrameMs);
            audio += bench::threadSeconds() - start;
        };
        app.stage->pointerDown(onCircle(0));
        // The undo copy the press queued is written long before a finger's tenth frame.
        host::UiThread::settle(std::chrono::seconds(20));
        for (int i = 1; i <= MovingFrames; ++i) frame([&] { app.stage->pointerMove(onCircle(i)); });
        for (int i = 0; i < HeldFrames; ++i) frame([] {});
        app.stage->pointerUp(onCircle(MovingFrames));
        host::UiThread::settle(std::chrono::seconds(20));
        canvas->reset();
        return {ui, audio};
    }

    bench::StartedApp app;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::SplatterLayer> layer;
    std::unique_ptr<smudge::SplatterSounds> splatterSounds;
};

// The UI thread's time for one frame of the stroke; with sounds, the audio thread's share of a core.
void BM_StrokeFrame(benchmark::State& state) {
    const bool withSounds = state.range(0) != 0;
    SplatterScene scene(withSounds);
    double audio = 0;
    double heard = 0;
    for (auto _ : state) {
        const auto [ui, mixing] = scene.stroke();
        state.SetIterationTime(ui / (MovingFrames + HeldFrames));
        audio += mixing;
        heard += (MovingFrames + HeldFrames) * FrameMs / 1000;
    }
    if (withSounds) state.counters["audio_core_percent"] = 100 * audio / heard;
}

// A frame costs a few milliseconds of painting; the sounds' share is far smaller than what other
// work on the machine adds to one run, so the median of several runs is what is compared.
BENCHMARK(BM_StrokeFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(6)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

class MediansReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> frameMs;
    std::map<std::string, double> audioPercent;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            frameMs[r.run_name.args] = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("audio_core_percent"); it != r.counters.end())
                audioPercent[r.run_name.args] = it->second;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MediansReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("frame without sounds: %.3f ms, with: %.3f ms, rise: %.3f ms\n", reporter.frameMs["0"],
                reporter.frameMs["1"], reporter.frameMs["1"] - reporter.frameMs["0"]);
    std::printf("audio thread while painting: %.2f %% of one core\n", reporter.audioPercent["1"]);
    return 0;
}

// A picture at print size, as a print or a PNG of it takes it: a Collage picture drawn again from
// its parts at 2480 pixels along its long side, the same picture's JPEG scaled up smoothly (what
// a drawing gets), and the PNG encoding of the result, which a file saved for a parent costs.
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Stage.h"
#include "host/UiThread.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/services/PrintQualityPicture.h"
#include "smudge/services/PrintRenderers.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/ScreenRegistry.h"
#include "smudge/views/artists/CollageScreen.h"
#include "smudge/views/artists/PictureSaver.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The static local is filled on the first call and then reused, so the fixture starts the app in
// the same directory that its destructor removes.
const std::filesystem::path& storageDir() {
    static const auto dir = bench::storageDir("print");
    return dir;
}

// Gives pending work up to 30 seconds. A false result aborts the whole process, so no figures come
// from a half-finished save.
void settle() {
    if (!host::UiThread::settle(std::chrono::seconds(30))) std::abort();
}

// A saved Collage picture on the tablet: a face, eyes, a nose and a mouth on a coloured background.
struct SavedPicture {
    // Declared before summary, so it is constructed first and destroyed last: the constructor body
    // needs a running app to make the picture it reads back.
    bench::StartedApp app;
    std::shared_ptr<smudge::SnapshotSummary> summary;

    SavedPicture() : app(bench::startApp(1024, 768, storageDir())) {
        smudge::CollageScreen::registerScreen();
        const auto layout = smudge::PainterLayout::measure();
        auto canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
        auto background = std::make_shared<smudge::BackgroundLayer>();
        auto layer = std::make_shared<smudge::CollageLayer>();
        canvas->addLayer(background).addLayer(layer).init();
        app.root->addChild(canvas);
        // Parts are placed relative to the middle of the canvas. With bounds of 800 x 600, cx is
        // 400 and cy is 300, which puts the face at 240, 100 and the mouth at 330, 380.
        const double cx = canvas->defaultBounds().width / 2, cy = canvas->defaultBounds().height / 2;
        const struct {
            const char* part;
            double x, y;
        } parts[] = {{"CollageFaces_3", cx - 160, cy - 200},
                     {"CollageEyes_2", cx - 80, cy - 90},
                     {"CollageNoses_5", cx - 70, cy - 10},
                     {"CollageMouths_1", cx - 70, cy + 80}};
        for (const auto& p : parts) {
            auto clip = app.library->createClip(p.part);
            clip->setPosition(p.x, p.y);
            layer->addRecoveredShape(clip);
        }
        background->setBackgroundColor(smudge::Constants::CollageColor);
        const smudge::PictureSaver saver(smudge::ScreenRegistry::CollageScreen,
                                         kestrel::Kestrel::locator()->GetService<smudge::ITrackerService>());
        // The callback drops the outcome, so a failed write shows only below, where at(0) throws
        // if the list comes back empty.
        saver.save(*canvas, "Mi cara", [](const smudge::WriteOutcome&) {});
        // Has to come between the save and the read: the list is read from storage, and the work
        // of the save may still be under way when save returns.
        settle();
        summary = smudge::SnapshotSummaryList::read(*app.storage).at(0);
        canvas->dispose();
    }
    ~SavedPicture() {
        // The renderers are reached through static calls and outlive this fixture, so the entry is
        // taken out here. The next SavedPicture calls registerScreen again in its constructor.
        smudge::PrintRenderers::remove(smudge::ScreenRegistry::CollageScreen);
        std::filesystem::remove_all(storageDir());
    }
};

// Starting the app and saving the picture happen in the fixture, ahead of the loop, so only
// PrintQualityPicture::of is timed.
void BM_PrintPicture_PartsDrawnAgain(benchmark::State& state) {
    SavedPicture picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(smudge::PrintQualityPicture::of(*picture.app.storage, *picture.summary));
}
BENCHMARK(BM_PrintPicture_PartsDrawnAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPicture_JpegScaledUp(benchmark::State& state) {
    SavedPicture picture;
    // This call is the only difference from the benchmark above. It comes after the fixture is
    // built, because the constructor registers the screen, and before the loop, so that each timed
    // call goes without the Collage renderer.
    smudge::PrintRenderers::remove(smudge::ScreenRegistry::CollageScreen);
    for (auto _ : state)
        benchmark::DoNotOptimize(smudge::PrintQualityPicture::of(*picture.app.storage, *picture.summary));
}
BENCHMARK(BM_PrintPicture_JpegScaledUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintPicture_PngEncode(benchmark::State& state) {
    SavedPicture picture;
    // Drawn once outside the loop, so the timing holds the encoding alone.
    const auto printed = smudge::PrintQualityPicture::of(*picture.app.storage, *picture.summary);
    for (auto _ : state) benchmark::DoNotOptimize(smudge::BitmapDataUtil::pngEncode(*printed));
    // Widening the width first makes the product a double, the type a counter holds.
    state.counters["pixels"] = double(printed->width()) * printed->height();
}
BENCHMARK(BM_PrintPicture_PngEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Saving a Collage picture: the time the UI thread spends in a save (two captures of the canvas,
// the thumbnail, the JPEG, the record and the gallery list in the store), on a 1024 x 768 tablet
// and on a 2048 x 1536 one, whose canvas has four times the pixels. The parts of the save are
// measured on their own too, to show where the time goes. Then the UI thread's share of keeping
// the draft of unsaved work after one stroke, for a painted canvas and for one of shapes.
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "host/UiThread.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/PictureDraft.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/views/artists/ArtistScreen.h"
#include "smudge/views/artists/PictureSaver.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path& storageDir() {
    static const auto dir = bench::storageDir("save");
    return dir;
}

// A Collage canvas as a child leaves it: a face, eyes, a nose and a mouth on a coloured
// background, on a device of the given width (4:3, so the scale factor is width / 1024).
struct Picture {
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::IStorage> storage;

    explicit Picture(int width) {
        auto app = bench::startApp(width, width * 3 / 4, storageDir());
        stage = app.stage;
        storage = app.storage;
        auto root = app.root;
        auto library = app.library;

        const auto layout = smudge::PainterLayout::measure();
        canvas = std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight);
        auto background = std::make_shared<smudge::BackgroundLayer>();
        auto layer = std::make_shared<smudge::CollageLayer>();
        canvas->addLayer(background).addLayer(layer).init();
        root->addChild(canvas);

        const double s = kestrel::Device::scaleFactor();
        const double cx = canvas->defaultBounds().width / 2, cy = canvas->defaultBounds().height / 2;
        const struct {
            const char* part;
            double x, y;
        } parts[] = {{"CollageFaces_3", cx - 160 * s, cy - 200 * s},
                     {"CollageEyes_2", cx - 80 * s, cy - 90 * s},
                     {"CollageNoses_5", cx - 70 * s, cy - 10 * s},
                     {"CollageMouths_1", cx - 70 * s, cy + 80 * s}};
        for (const auto& p : parts) {
            auto clip = library->createClip(p.part);
            clip->setScale(s);
            clip->setPosition(p.x, p.y);
            layer->addRecoveredShape(clip);
        }
        // The colour change is the step that makes the picture worth saving.
        background->setBackgroundColor(smudge::Constants::CollageColor);
    }

    ~Picture() {
        settle();
        canvas->dispose();
        std::filesystem::remove_all(storageDir());
    }

    static void settle() {
        if (!host::UiThread::settle(std::chrono::seconds(30))) std::abort();
    }

    // Back to an empty gallery, so that every save does the same work.
    void forgetSaves() {
        settle();
        storage->clear();
        std::filesystem::remove_all(storageDir() / smudge::Constants::ThumbnailFolder);
        std::filesystem::remove_all(storageDir() / smudge::Constants::ContentFolder);
    }

    std::shared_ptr<display::BitmapData> capture() const {
        const auto& b = canvas->defaultBounds();
        auto bitmap = std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFFFFFFF);
        bitmap->draw(*canvas);
        return bitmap;
    }
};

void BM_Save_UiThread(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    const smudge::PictureSaver saver("CollageScreen",
                                     kestrel::Kestrel::locator()->GetService<smudge::ITrackerService>());
    for (auto _ : state) {
        saver.save(*picture.canvas, "Mi cara", [](const smudge::WriteOutcome&) {});
        state.PauseTiming();
        picture.forgetSaves();
        state.ResumeTiming();
    }
    state.counters["canvasPixels"] =
        picture.canvas->defaultBounds().width * picture.canvas->defaultBounds().height;
}
BENCHMARK(BM_Save_UiThread)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of a save: the captures with the files prepared, then the files written and
// made durable with the record and the list stored after them.
void BM_TakeSnapshot(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    for (auto _ : state) {
        smudge::SnapshotManager manager(*picture.canvas, "CollageScreen");
        manager.takeSnapshot("Mi cara");
        state.PauseTiming();
        manager.dispose();
        picture.forgetSaves();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TakeSnapshot)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreSnapshot(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        smudge::SnapshotManager manager(*picture.canvas, "CollageScreen");
        manager.takeSnapshot("Mi cara");
        state.ResumeTiming();
        manager.save([](const smudge::WriteOutcome&) {});
        picture.settle();
        state.PauseTiming();
        manager.dispose();
        picture.forgetSaves();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreSnapshot)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureCanvas(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(picture.capture());
}
BENCHMARK(BM_CaptureCanvas)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegEncode(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    auto bitmap = picture.capture();
    for (auto _ : state) benchmark::DoNotOptimize(smudge::BitmapDataUtil::jpgEncode(*bitmap, 95));
}
BENCHMARK(BM_JpegEncode)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// The processor time the UI thread spends on `work`, whatever the writer thread does meanwhile.
double uiSeconds(const std::function<void()>& work) {
    const double start = bench::threadSeconds();
    work();
    return bench::threadSeconds() - start;
}

// One draft kept after a change: the picture recorded and its writes queued, then the writer's
// results as they come back to the UI thread (the manifest queued once the pixels are on the
// disk, the files of the draft before removed). Only the UI thread's part is timed.
void keepDraftsOf(benchmark::State& state, smudge::Canvas& canvas, const std::string& screen) {
    auto draft = smudge::PictureDraft::follow(canvas, screen);
    for (auto _ : state) {
        double seconds = uiSeconds([&] {
            draft->pictureChanged();
            host::UiThread::runPending();
        });
        while (!host::UiThread::idle()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            seconds += uiSeconds([] { host::UiThread::runPending(); });
        }
        state.SetIterationTime(seconds);
    }
    draft->end();
    draft->dispose();
}

// A Splatter canvas with a few strokes.
void BM_DraftOfAStroke_UiThread(benchmark::State& state) {
    const int width = int(state.range(0));
    auto app = bench::startApp(width, width * 3 / 4, storageDir());
    auto [canvas, layer] = bench::addSplatterCanvas(app);
    const display::Rect b = canvas->getBounds(app.stage.get());
    for (int stroke = 0; stroke < 4; ++stroke) {
        app.stage->pointerDown({b.x + b.width * 0.2, b.y + b.height * (0.2 + 0.15 * stroke)});
        for (int move = 1; move <= 20; ++move)
            app.stage->pointerMove(
                {b.x + b.width * (0.2 + 0.03 * move), b.y + b.height * (0.2 + 0.15 * stroke)});
        app.stage->pointerUp({b.x + b.width * 0.8, b.y + b.height * (0.2 + 0.15 * stroke)});
    }
    Picture::settle();
    state.counters["drawingPixels"] =
        double(layer->currentDrawingBitmapData()->width()) * layer->currentDrawingBitmapData()->height();
    keepDraftsOf(state, *canvas, "SplatterScreen");
    canvas->dispose();
    std::filesystem::remove_all(storageDir());
}
BENCHMARK(BM_DraftOfAStroke_UiThread)
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_DraftOfAPart_UiThread(benchmark::State& state) {
    Picture picture(int(state.range(0)));
    Picture::settle();
    keepDraftsOf(state, *picture.canvas, "CollageScreen");
}
BENCHMARK(BM_DraftOfAPart_UiThread)
    ->Arg(1024)
    ->Arg(2048)
    ->UseManualTime()
    ->Iterations(40)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

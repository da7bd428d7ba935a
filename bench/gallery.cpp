// Opening the gallery over 240 saved pictures (20 pages) on a 1024 x 768 tablet: the screen reads
// the list from the store, reads every thumbnail file and builds a slot with the painter's face
// for each. Reading the 240 thumbnail files alone, in the same run, shows how much of that time is
// the disk and how much the screen adds.
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/LocalObjectStorage.h"
#include "smudge/services/RecordAliases.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/UuidUtil.h"
#include "smudge/views/GalleryScreen.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Pictures = 240;

const std::filesystem::path& storageDir() {
    static const auto dir = bench::storageDir("gallery");
    return dir;
}

// The app started on a tablet with 240 Collage pictures saved, each with its thumbnail file.
struct SavedGallery {
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<smudge::IStorage> storage;
    std::vector<std::shared_ptr<smudge::SnapshotSummary>> summaries;

    SavedGallery() {
        auto app = bench::startApp(1024, 768, storageDir());
        stage = app.stage;
        storage = app.storage;

        summaries = bench::saveCollagePictures(*storage, storageDir(), Pictures);
    }

    ~SavedGallery() { std::filesystem::remove_all(storageDir()); }
};

SavedGallery& saved() {
    static SavedGallery gallery;
    return gallery;
}

void BM_CreateGallery(benchmark::State& state) {
    auto& gallery = saved();
    for (auto _ : state) {
        auto screen = std::make_shared<smudge::GalleryScreen>();
        screen->create();
        benchmark::DoNotOptimize(screen->items().data());
        state.PauseTiming();
        if (screen->pageCount() != Pictures / smudge::GalleryScreen::SlotsPerPage)
            state.SkipWithError("pages");
        screen->dispose();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(gallery.summaries.size());
}
BENCHMARK(BM_CreateGallery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadThumbnailFiles(benchmark::State& state) {
    auto& gallery = saved();
    const display::Rect bounds = smudge::SnapshotManager::thumbnailBounds();
    for (auto _ : state) {
        for (const auto& summary : gallery.summaries) {
            auto bitmap = smudge::BitmapDataUtil::getFromByteArrayFile(smudge::Constants::ThumbnailFolder,
                                                                       summary->thumbnail, bounds);
            benchmark::DoNotOptimize(bitmap.get());
        }
    }
    state.counters["pictures"] = double(gallery.summaries.size());
}
BENCHMARK(BM_ReadThumbnailFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

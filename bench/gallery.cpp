// Opening the gallery over 24 and over 5,000 saved pictures on a 1024 x 768 tablet: the screen
// finds where the list's entries stand in the store, then reads the entries, builds the slots and
// reads the thumbnails of the first page and its neighbour only. The memory counter is what the
// screen holds once created. Reading the whole list (as a save does) and reading 24 thumbnail
// files alone show how much of that time is the list and how much the disk.
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/GalleryScreen.h"

#include "BenchSupport.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The app started on a tablet with this many Collage pictures saved, each with its thumbnail file.
struct SavedGallery {
    std::filesystem::path dir;
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<smudge::IStorage> storage;
    std::vector<std::shared_ptr<smudge::SnapshotSummary>> summaries;

    explicit SavedGallery(int pictures) : dir(bench::storageDir("gallery-" + std::to_string(pictures))) {
        auto app = bench::startApp(1024, 768, dir);
        stage = app.stage;
        storage = app.storage;

        summaries = bench::saveCollagePictures(*storage, dir, pictures);
    }

    ~SavedGallery() { std::filesystem::remove_all(dir); }
};

// One saved gallery at a time: each owns the app's storage folder while it lives.
SavedGallery& saved(int pictures) {
    static std::unique_ptr<SavedGallery> gallery;
    if (!gallery || int(gallery->summaries.size()) != pictures) {
        gallery.reset();
        gallery = std::make_unique<SavedGallery>(pictures);
    }
    return *gallery;
}

// Creating the gallery screen, and what it holds once created (the memory counter).
void BM_CreateGallery(benchmark::State& state) {
    auto& gallery = saved(int(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        const double before = bench::statusMb("VmRSS:");
        auto screen = std::make_shared<smudge::GalleryScreen>();
        screen->create();
        benchmark::DoNotOptimize(screen->items().data());
        state.PauseTiming();
        held = std::max(held, bench::statusMb("VmRSS:") - before);
        screen->dispose();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(gallery.summaries.size());
    state.counters["heldMB"] = held;
}
BENCHMARK(BM_CreateGallery)->Arg(24)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the gallery's list from the store: the part of creating the gallery that grows with
// the pictures saved.
void BM_ReadGalleryList(benchmark::State& state) {
    auto& gallery = saved(int(state.range(0)));
    for (auto _ : state) {
        auto list = smudge::SnapshotSummaryList::read(*gallery.storage);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["pictures"] = double(gallery.summaries.size());
}
BENCHMARK(BM_ReadGalleryList)->Arg(24)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadThumbnailFiles(benchmark::State& state) {
    auto& gallery = saved(int(state.range(0)));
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
BENCHMARK(BM_ReadThumbnailFiles)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

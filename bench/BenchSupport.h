#pragma once

// What the benchmarks that run app code share: a tracker that sends nothing, and a storage folder
// of their own.
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/UuidUtil.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class SilentTracker final : public smudge::ITrackerService {
public:
    // Code that asks before tracking still makes its calls, which end in the empty bodies below.
    bool isSupported() const override { return true; }
    void trackScreenView(const std::string&) override {}
    void trackEvent(const std::string&, const std::string&, const std::optional<std::string>&,
                    double) override {}
    void trackException(const std::exception&, bool) override {}
};

// Only builds the path and creates nothing: "poster" gives smudge-bench-poster in the system's
// temporary folder. Benchmarks that pass different names do not touch each other's files.
inline std::filesystem::path storageDir(const std::string& benchmark) {
    return std::filesystem::temp_directory_path() / ("smudge-bench-" + benchmark);
}

// The app's framework and services started on a device of the given size, storing in `storage`
// (emptied first).
struct StartedApp {
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
    // The same object the locator hands out, so what a benchmark saves through it is what the app
    // code reads.
    std::shared_ptr<smudge::IStorage> storage;
    std::shared_ptr<assets::Library> library;
};

inline StartedApp startApp(int width, int height, const std::filesystem::path& storage) {
    // A folder that does not exist yet is no error here.
    std::filesystem::remove_all(storage);
    host::DeviceFacts facts;
    facts.screenWidth = width;
    facts.screenHeight = height;
    facts.storageDir = storage.string();
    host::DeviceFacts::set(facts);
    StartedApp app;
    app.stage = std::make_shared<display::Stage>(width, height);
    kestrel::Device::init(*app.stage, 1024, 768);
    kestrel::Device::setToolbarHeight(kestrel::Device::standardToolbarHeight());
    app.root = std::make_shared<display::Sprite>();
    app.stage->addChild(app.root);
    kestrel::Kestrel::init(app.root);

    // The aliases must be registered before the store is built with them.
    smudge::RecordAliases aliases;
    smudge::registerSnapshotRecordAliases(aliases);
    app.storage = std::make_shared<smudge::LocalObjectStorage>("bench", storage, aliases);
    app.library = std::make_shared<assets::Library>();
    kestrel::Kestrel::locator()
        ->RegisterConstant<smudge::ITrackerService>(std::make_shared<SilentTracker>())
        .RegisterConstant<smudge::IStorage>(app.storage)
        .RegisterConstant<assets::Library>(app.library)
        .RegisterSingleton<smudge::FileStreamAsyncWritterQueue>();
    return app;
}

// The processor time of the calling thread, in seconds: a tick, a move or a draft's recording runs
// on the UI thread alone, and unlike the wall clock this does not count what other threads and
// programs of the machine take meanwhile.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The `i`th point of a finger going round a circle in the middle of `bounds` (stage pixels),
// `designPixels` a move at the design size.
inline display::Point onCircle(const display::Rect& bounds, double i, double designPixels) {
    const double radius = bounds.height * 0.35;
    const double angle = i * designPixels * kestrel::Device::scaleFactor() / radius;
    return {bounds.x + bounds.width / 2 + radius * std::cos(angle),
            bounds.y + bounds.height / 2 + radius * std::sin(angle)};
}

// A Splatter canvas as the Splatter screen builds it, on the app's stage, with a red brush: at
// 2048 x 1536 its drawing keeps the design size and is shown magnified.
struct SplatterCanvas {
    std::shared_ptr<smudge::Canvas> canvas;
    std::shared_ptr<smudge::SplatterLayer> layer;
};

inline SplatterCanvas addSplatterCanvas(const StartedApp& app) {
    const auto layout = smudge::PainterLayout::measure();
    SplatterCanvas made{std::make_shared<smudge::Canvas>(layout.canvasWidth, layout.canvasHeight),
                        std::make_shared<smudge::SplatterLayer>()};
    made.canvas->setPosition(layout.canvasLeft, kestrel::Device::toolbarHeight());
    made.canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
        .addLayer(std::make_shared<smudge::BackgroundLayer>(smudge::Constants::SplatterPaperColor))
        .addLayer(made.layer)
        .init();
    app.root->addChild(made.canvas);
    made.layer->setBrushColor(0xE4312B);
    return made;
}

// `count` Collage pictures in the store and their thumbnail files under `storage`, as that many
// saves leave them, and the gallery list of them (oldest first).
inline std::vector<std::shared_ptr<smudge::SnapshotSummary>> saveCollagePictures(
    smudge::IStorage& store, const std::filesystem::path& storage, int count) {
    const auto folder = storage / smudge::Constants::ThumbnailFolder;
    std::filesystem::create_directories(folder);
    const display::Rect bounds = smudge::SnapshotManager::thumbnailBounds();
    std::vector<std::shared_ptr<smudge::SnapshotSummary>> summaries;
    std::vector<std::pair<std::string, smudge::StoredValue>> records;
    for (int i = 0; i < count; ++i) {
        // Each step of i adds 1 to red, 2 to green and 3 to blue, so picture 5 is 0xFF050A0F. From
        // i = 255 the product runs into the top byte, which the OR holds at FF, so the pixels stay
        // opaque.
        display::BitmapData thumbnail(int(bounds.width), int(bounds.height), false,
                                      0xFF000000 | std::uint32_t(i * 0x010203));
        auto record = std::make_shared<smudge::ShapeCanvasSnapshot>();
        record->init();
        record->name = "Cuadro " + std::to_string(i);
        record->thumbnail = smudge::UuidUtil::create() + ".ba";
        record->picture = smudge::UuidUtil::create() + ".jpg";
        const auto bytes = thumbnail.getPixels();
        // The temporary stream closes at the end of this statement, so no file stays open however
        // many pictures are made.
        std::ofstream(folder / record->thumbnail, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        records.emplace_back(record->id, smudge::StoredValue(record));
        summaries.push_back(std::make_shared<smudge::SnapshotSummary>(record->id, record->date, record->name,
                                                                      record->thumbnail, "CollageScreen"));
    }
    // One write of the store for them all: thousands of pictures are saved in moments.
    records.emplace_back(smudge::Constants::SnapshotSummaryListKey, smudge::StoredValue(summaries));
    // Stops the run, since a benchmark over a store that was not filled would report figures for
    // the wrong gallery. With a count of 0 the empty list is still saved.
    if (!store.saveObjects(records)) std::abort();
    return summaries;
}

}  // namespace bench

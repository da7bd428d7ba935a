#pragma once

// What the benchmarks that run app code share: a tracker that sends nothing, and a storage folder
// of their own.
#include "assets/Library.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/LocalObjectStorage.h"
#include "smudge/services/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bench {

class SilentTracker final : public smudge::ITrackerService {
public:
    bool isSupported() const override { return true; }
    void trackScreenView(const std::string&) override {}
    void trackEvent(const std::string&, const std::string&, const std::optional<std::string>&, double) override {}
    void trackException(const std::exception&, bool) override {}
};

inline std::filesystem::path storageDir(const std::string& benchmark) {
    return std::filesystem::temp_directory_path() / ("smudge-bench-" + benchmark);
}

// The app's framework and services started on a device of the given size, storing in `storage`
// (emptied first).
struct StartedApp {
    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<smudge::IStorage> storage;
    std::shared_ptr<assets::Library> library;
};

inline StartedApp startApp(int width, int height, const std::filesystem::path& storage) {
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

}  // namespace bench

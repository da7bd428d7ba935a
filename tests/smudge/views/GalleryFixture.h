#pragma once

#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "host/UiThread.h"
#include "smudge/Constants.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/controls/GalleryItem.h"
#include "smudge/services/IShareService.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/UuidUtil.h"
#include "smudge/views/GalleryScreen.h"
#include "smudge/views/ViewsFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace smudge::testing {

// Remembers the pictures the gallery hands over for sharing.
class RecordingShareService final : public IShareService {
public:
    void shareSnapshot(std::shared_ptr<SnapshotSummary> summary) override {
        shared.push_back(std::move(summary));
    }
    std::vector<std::shared_ptr<SnapshotSummary>> shared;
};

// The app as start-up leaves it for the gallery: the framework on a device (a 1024 x 768 tablet
// unless a test starts another), the app's assets, a store and a writer queue in a fresh storage
// folder, and a tracker that remembers. The painter screens that the gallery opens are probes.
class GalleryFixture : public ViewsFixture {
public:
    void SetUp() override {
        ViewsFixture::SetUp();
        prepareStore();
    }

    void TearDown() override {
        ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        for (const auto& screen : openers_) ScreenRegistry::remove(screen);
        store.reset();
        std::filesystem::remove_all(storage);
        ViewsFixture::TearDown();
    }

    // Another device, with an empty store again.
    void startDevice(const DeviceSetup& setup) {
        start(setup);
        prepareStore();
    }

    // Reopening a picture of that painter pushes a probe; `reopened` lists the ids.
    void provideOpener(const std::string& screen) {
        openers_.push_back(screen);
        ScreenRegistry::add(
            screen, [this](kestrel::INavigator& navigator, const ScreenRegistry::Arguments& arguments) {
                reopened.push_back(arguments.snapshotId.value_or(""));
                navigator.push<ProbeScreen>();
            });
    }

    // `count` saved pictures, newest first as in the list; picture i is named "Picture i", made by
    // `screen`, and its thumbnail is filled with thumbnailColor(i).
    std::vector<std::shared_ptr<SnapshotSummary>> seed(int count,
                                                       const std::string& screen = "CollageScreen") {
        auto list = storedList();
        std::vector<std::shared_ptr<SnapshotSummary>> added;
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<ShapeCanvasSnapshot>();
            record->init();
            record->name = "Picture " + std::to_string(i);
            record->thumbnail = UuidUtil::create() + ".ba";
            record->picture = UuidUtil::create() + ".jpg";
            writeThumbnail(record->thumbnail, thumbnailColor(i));
            writeFile(storage / Constants::ContentFolder / record->picture, {0xFF, 0xD8, 0xFF, 0xD9});
            store->saveObject(record->id, StoredValue(record));
            added.push_back(std::make_shared<SnapshotSummary>(record->id, record->date, record->name,
                                                              record->thumbnail, screen));
        }
        list.insert(list.begin(), added.begin(), added.end());
        store->saveObject(Constants::SnapshotSummaryListKey, StoredValue(list));
        return added;
    }

    static std::uint32_t thumbnailColor(int i) { return 0x102030 + std::uint32_t(i) * 0x010305; }

    void writeThumbnail(const std::string& name, std::uint32_t rgb) {
        const display::Rect bounds = SnapshotManager::thumbnailBounds();
        display::BitmapData bitmap(int(bounds.width), int(bounds.height), false, 0xFF000000 | rgb);
        writeFile(storage / Constants::ThumbnailFolder / name, bitmap.getPixels());
    }

    static void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    bool fileExists(const char* folder, const std::string& name) const {
        return std::filesystem::exists(storage / folder / name);
    }

    std::vector<std::shared_ptr<SnapshotSummary>> storedList() {
        return store->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>();
    }

    // The gallery pushed over a root screen, once it has come in.
    std::shared_ptr<GalleryScreen> openGallery(std::shared_ptr<display::DisplayObject> backItem = nullptr) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(0.6);
        navigator()->push<GalleryScreen>(std::move(backItem));
        auto gallery = current<GalleryScreen>();
        advance(0.6);
        return gallery;
    }

    void tapSlot(const GalleryScreen& gallery, std::size_t k) { tap(*gallery.items().at(k)); }

    // Press, a move every frame, release (where the last move went unless told), as a finger does.
    void drag(display::Point from, display::Point to, double seconds,
              std::optional<display::Point> release = {}) {
        stage->pointerDown(from);
        const int steps = std::max(1, int(seconds / 0.025 + 0.5));
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            advance(0.025);
            stage->pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        stage->pointerUp(release.value_or(to));
    }

    std::shared_ptr<display::MovieClip> optionsPanel() const { return panel("GalleryItemOptionsDialog"); }
    static std::shared_ptr<display::TextField> field(const display::DisplayObjectContainer& panel,
                                                     const std::string& name) {
        return panel.getChildByNameAs<display::TextField>(name);
    }
    // Puts `name` in place of the text of the name field, as a child does with the keyboard.
    void typeName(const display::DisplayObjectContainer& panel, const std::string& name) {
        auto input = field(panel, "titleInput");
        tap(*input);
        input->setSelection(input->length(), input->length());
        for (int n = input->length(); n > 0; --n) input->backspace();
        stage->typeText(name);
    }
    void press(const display::DisplayObjectContainer& panel, const std::string& button) {
        tap(*panel.getChildByName(button));
        advance(0.1);
    }
    // "Borrar" in the open options, then "Sí" to the question it asks.
    void deleteFromOptions() {
        press(*optionsPanel(), "deleteButton");
        auto question = panel("DeletePictureQuestion");
        ASSERT_TRUE(question);
        press(*question, "okButton");
    }

    std::filesystem::path storage;
    std::shared_ptr<LocalObjectStorage> store;
    std::shared_ptr<RecordingTracker> tracker;
    std::shared_ptr<RecordingShareService> shares;
    std::vector<std::string> reopened;
    // Runs on the store of a new device before the app is given it, which then opens it again.
    std::function<void()> beforeStoreServes;

private:
    void prepareStore() {
        if (!storage.empty()) std::filesystem::remove_all(storage);
        storage = std::filesystem::temp_directory_path() / ("smudge-gallery-" + UuidUtil::create());
        std::filesystem::create_directories(storage);
        host::DeviceFacts facts = host::DeviceFacts::current();
        facts.storageDir = storage.string();
        host::DeviceFacts::set(facts);
        RecordAliases aliases;
        registerSnapshotRecordAliases(aliases);
        store = std::make_shared<LocalObjectStorage>("test", storage, aliases);
        if (beforeStoreServes) {
            beforeStoreServes();
            store = std::make_shared<LocalObjectStorage>("test", storage, aliases);
        }
        tracker = std::make_shared<RecordingTracker>();
        shares = std::make_shared<RecordingShareService>();
        kestrel::Kestrel::locator()
            ->RegisterConstant<IStorage>(store)
            .RegisterConstant<ITrackerService>(tracker)
            .RegisterConstant<IShareService>(shares)
            .RegisterSingleton<FileStreamAsyncWritterQueue>();
    }

    std::vector<std::string> openers_;
};

}  // namespace smudge::testing

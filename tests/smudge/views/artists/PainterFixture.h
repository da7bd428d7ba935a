#pragma once

#include "smudge/ShellStart.h"

#include "display/BitmapData.h"
#include "display/TextField.h"
#include "host/UiThread.h"
#include "host/media/HostMediaPlatform.h"
#include "kestrel/dialogs/Dialog.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/UuidUtil.h"
#include "smudge/views/ViewsFixture.h"
#include "smudge/views/artists/CollageScreen.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace smudge::testing {

// The app as start-up leaves it, on a device of the test's choice (a 1024 x 768 tablet unless a
// test starts another): the framework, the app's assets and sounds, a store and a writer queue in
// a fresh storage folder, and a tracker that remembers. Time moves only when the test says so, in
// stage frames.
class PainterFixture : public ::testing::Test {
public:
    void SetUp() override {
        previousFacts_ = host::DeviceFacts::current();
        start({});
    }

    void TearDown() override {
        settle();
        motion::Juggler::main().reset();
        for (const char* screen :
             {ScreenRegistry::CollageScreen, ScreenRegistry::BloomScreen, ScreenRegistry::PosterScreen,
              ScreenRegistry::SplatterScreen, ScreenRegistry::GalleryScreen})
            ScreenRegistry::remove(screen);
        store.reset();
        stage.reset();
        root.reset();
        host::DeviceFacts::set(previousFacts_);
        std::filesystem::remove_all(storage);
    }

    // `keepStorage` starts the app again on the pictures saved so far, as on another screen.
    void start(const DeviceSetup& setup, bool keepStorage = false) {
        motion::Juggler::main().reset();
        if (keepStorage) {
            settle();
            store.reset();
        } else {
            if (!storage.empty()) {
                // The writes still under way would land in the folder as it goes.
                settle();
                std::filesystem::remove_all(storage);
            }
            storage = std::filesystem::temp_directory_path() / ("smudge-painter-" + UuidUtil::create());
            std::filesystem::create_directories(storage);
        }
        host::DeviceFacts facts;
        facts.screenWidth = setup.width;
        facts.screenHeight = setup.height;
        facts.dpi = setup.dpi;
        facts.storageDir = storage.string();
        facts.debugBuild = setup.debugBuild;
        auto shell = startShell(facts);
        stage = shell.stage;
        root = shell.root;

        RecordAliases aliases;
        registerSnapshotRecordAliases(aliases);
        store = std::make_shared<LocalObjectStorage>("test", storage, aliases);
        tracker = std::make_shared<RecordingTracker>();
        kestrel::Kestrel::locator()
            ->RegisterConstant<assets::Library>(appLibrary())
            .RegisterConstant<ITrackerService>(tracker)
            .RegisterConstant<IStorage>(store)
            .RegisterSingleton<FileStreamAsyncWritterQueue>();
        sounds().removeAllSounds();
        // The home screen registers it for every painter screen.
        sounds().addLibrarySound("PopupSound", "popup");
    }

    static void settle() { ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20))); }

    static std::shared_ptr<kestrel::Navigator> navigator() {
        return std::dynamic_pointer_cast<kestrel::Navigator>(kestrel::Kestrel::navigator());
    }
    template <class Screen>
    static std::shared_ptr<Screen> current() {
        return std::dynamic_pointer_cast<Screen>(navigator()->currentScreen());
    }

    // A painter screen over a root screen, come in and ready for the child.
    template <class Screen>
    std::shared_ptr<Screen> openScreen(std::optional<std::string> id = std::nullopt) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        if (id)
            navigator()->push<Screen>(*id);
        else
            navigator()->push<Screen>();
        auto screen = current<Screen>();
        advance(2);
        return screen;
    }
    std::shared_ptr<CollageScreen> openCollage(std::optional<std::string> id = std::nullopt) {
        return openScreen<CollageScreen>(std::move(id));
    }

    // Time passes in stage frames of 25 ms at most, as in the app.
    void advance(double seconds) {
        for (double ms = seconds * 1000; ms > 1e-9; ms -= 25) {
            motion::Juggler::main().advance(std::min(ms, 25.0));
            stage->advanceFrame();
        }
    }

    void tap(display::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }
    void tap(const display::DisplayObject& object) { tap(centre(object)); }
    void hold(display::Point p, double seconds) {
        stage->pointerDown(p);
        advance(seconds);
        stage->pointerUp(p);
    }
    // Press, a move every frame, release, as a finger does.
    void drag(display::Point from, display::Point to, double seconds = 0.3) {
        stage->pointerDown(from);
        const int steps = std::max(1, int(seconds / 0.025));
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            stage->pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            advance(0.025);
        }
        stage->pointerUp(to);
    }
    // The colour drawn at a stage point.
    std::uint32_t pixel(display::Point p) {
        return QColor(stage->renderNow().pixel(int(p.x), int(p.y))).rgb() & 0xFFFFFF;
    }
    display::Point centre(const display::DisplayObject& object) const {
        return object.getBounds(stage.get()).center();
    }
    // A stage point where a press reaches the object: parts are hit where they are drawn, and
    // many have nothing at the centre of their bounds (a pair of eyes).
    display::Point pointOn(const display::DisplayObject& object) const {
        const display::Rect b = object.getBounds(stage.get());
        auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object);
        const display::Point middle = b.center();
        std::optional<display::Point> best;
        double bestDistance = 0;
        for (int i = 1; i < 16; ++i) {
            for (int j = 1; j < 16; ++j) {
                const display::Point p{b.x + b.width * i / 16, b.y + b.height * j / 16};
                auto* hit = stage->objectUnderPoint(p);
                if (!hit || !(hit == &object || (container && container->contains(*hit)))) continue;
                const double d = std::hypot(p.x - middle.x, p.y - middle.y);
                if (!best || d < bestDistance) {
                    best = p;
                    bestDistance = d;
                }
            }
        }
        EXPECT_TRUE(best) << "nothing of " << object.className() << " can be pressed";
        return best.value_or(middle);
    }

    // The parts of a screen, found in its display tree.
    template <class T>
    static std::shared_ptr<T> find(const display::DisplayObject& under) {
        auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&under);
        if (!container) return nullptr;
        for (const auto& child : container->children()) {
            if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
            if (auto deeper = find<T>(*child)) return deeper;
        }
        return nullptr;
    }
    static std::shared_ptr<Canvas> canvasOf(const ArtistScreen& screen) { return find<Canvas>(screen); }
    // The Poster screen asks for the camera and the photo library: a device with neither, whose
    // pictures a test hands over itself. Installed until the test installs nothing again.
    static void installMediaWithoutCameraOrLibrary() {
        host::HostMediaPlatform::Settings settings;
        settings.syntheticCameras = std::vector<host::CameraPosition>{};
        settings.photoLibrary = false;
        host::IMediaPlatform::install(std::make_shared<host::HostMediaPlatform>(settings));
    }
    // The stage point `fx` across and `fy` down the screen's canvas, from 0 to 1.
    static display::Point on(const ArtistScreen& screen, double fx, double fy) {
        auto canvas = canvasOf(screen);
        const display::Rect& b = canvas->defaultBounds();
        return canvas->localToGlobal({b.width * fx, b.height * fy});
    }
    // A part pressed in the palette of `tool` and dropped at `at` of the canvas.
    void placePart(ArtistScreen& screen, const char* tool, const char* part, display::Point at) {
        tap(*toolOf(screen, tool));
        advance(0.3);
        auto palette = palettesOf(screen)->current();
        ASSERT_TRUE(palette);
        auto inPalette = ViewsFixture::findAsset(*palette->subset(), part);
        ASSERT_TRUE(inPalette);
        drag(pointOn(*inPalette), on(screen, at.x, at.y), 0.4);
        advance(0.3);
    }
    // The flower of `tool` planted at `at` of the canvas.
    void plant(ArtistScreen& screen, const char* tool, display::Point at) {
        tap(*toolOf(screen, tool));
        advance(0.3);
        hold(on(screen, at.x, at.y), 0.3);
        advance(0.3);
    }
    // The picture as a save captures it.
    static std::vector<std::uint8_t> capture(const ArtistScreen& screen) {
        auto canvas = canvasOf(screen);
        const display::Rect& bounds = canvas->defaultBounds();
        display::BitmapData bitmap(int(bounds.width), int(bounds.height), false, 0xFFFFFFFF);
        bitmap.draw(*canvas);
        return bitmap.getPixels();
    }
    // What a save would store of the picture, as text: a shape picture's record field by field, or
    // the pixels of a painted picture's print and paint.
    static std::string savedRecord(const ArtistScreen& screen) {
        std::string out;
        if (auto painted = find<AbstractDrawingLayer>(screen)) {
            for (const auto& bitmap :
                 {painted->backgroundBitmapData(), painted->currentDrawingBitmapData()}) {
                if (!bitmap) {
                    out += "none;";
                    continue;
                }
                const auto pixels = bitmap->getPixels();
                out += std::to_string(bitmap->width()) + "x" + std::to_string(bitmap->height()) + ":";
                out.append(pixels.begin(), pixels.end());
            }
            return out;
        }
        SnapshotManager manager(*canvasOf(screen), screen.screenName());
        auto record = std::dynamic_pointer_cast<ShapeCanvasSnapshot>(manager.takeSnapshot("").snapshot());
        out = "background " + std::to_string(record->backgroundColor);
        for (const auto& shape : record->shapes)
            out += "; " + shape->qualifiedName + " " + std::to_string(shape->scale) + " " +
                   std::to_string(shape->x) + " " + std::to_string(shape->y) + " " +
                   shape->colors.value_or("");
        manager.dispose();
        return out;
    }
    // Makes each change in turn, then steps back through all of them and forward again with the
    // toolbar's items: every step lands on exactly the pixels and the record the picture had
    // there, and each item shows while it has a step to take.
    void expectStepsBackAndForward(const ArtistScreen& screen,
                                   const std::vector<std::function<void()>>& changes) {
        struct Picture {
            std::vector<std::uint8_t> pixels;
            std::string record;
            bool operator==(const Picture&) const = default;
        };
        // The cache files land too, so that steps read their pixels back from the disk.
        const auto now = [&] {
            settle();
            advance(0.5);
            return Picture{capture(screen), savedRecord(screen)};
        };
        std::vector<Picture> pictures{now()};
        for (const auto& change : changes) {
            change();
            pictures.push_back(now());
            EXPECT_FALSE(pictures.back() == pictures[pictures.size() - 2])
                << "change " << pictures.size() - 1;
        }
        for (std::size_t k = changes.size(); k-- > 0;) {
            tapItem(screen, "stepBack");
            EXPECT_TRUE(now() == pictures[k]) << "back to " << k;
            EXPECT_EQ(hasItem(screen, "stepBack"), k > 0);
            EXPECT_TRUE(hasItem(screen, "stepForward"));
        }
        for (std::size_t k = 1; k <= changes.size(); ++k) {
            tapItem(screen, "stepForward");
            EXPECT_TRUE(now() == pictures[k]) << "forward to " << k;
            EXPECT_TRUE(hasItem(screen, "stepBack"));
            EXPECT_EQ(hasItem(screen, "stepForward"), k < changes.size());
        }
    }
    static std::shared_ptr<BackgroundLayer> backgroundOf(const ArtistScreen& screen) {
        return find<BackgroundLayer>(screen);
    }
    static std::shared_ptr<CollageLayer> partsOf(const ArtistScreen& screen) {
        return find<CollageLayer>(screen);
    }
    static std::shared_ptr<SubsetLayout> palettesOf(const ArtistScreen& screen) {
        return find<SubsetLayout>(screen);
    }
    // The tools of the column, top to bottom.
    static std::vector<std::shared_ptr<Tool>> toolsOf(const ArtistScreen& screen) {
        std::vector<std::shared_ptr<Tool>> out;
        for (const auto& child : screen.children())
            if (auto tool = std::dynamic_pointer_cast<Tool>(child); tool && !tool->id().empty())
                out.push_back(tool);
        return out;
    }
    static std::shared_ptr<Tool> toolOf(const ArtistScreen& screen, const std::string& id) {
        for (const auto& tool : toolsOf(screen))
            if (tool->id() == id) return tool;
        return nullptr;
    }
    static std::shared_ptr<Tool> infoButtonOf(const ArtistScreen& screen) {
        for (const auto& child : screen.children())
            if (auto tool = std::dynamic_pointer_cast<Tool>(child); tool && tool->id().empty()) return tool;
        return nullptr;
    }
    // Whether the toolbar shows the item: it keeps the place of a step item with nothing to do.
    static bool hasItem(const kestrel::IViewScreen& screen, const std::string& id) {
        auto item = screen.navigationToolbar()->getItem(id);
        return item && item->visible();
    }
    void tapItem(const kestrel::IViewScreen& screen, const std::string& id) {
        tap(*screen.navigationToolbar()->getItem(id));
    }

    // The dialogs open now, oldest first.
    std::vector<std::shared_ptr<display::DisplayObjectContainer>> dialogs() const {
        std::vector<std::shared_ptr<display::DisplayObjectContainer>> out;
        auto layer = std::dynamic_pointer_cast<display::DisplayObjectContainer>(root->getChildAt(1));
        for (const auto& child : layer->children())
            if (auto panel = std::dynamic_pointer_cast<display::MovieClip>(child)) out.push_back(panel);
        return out;
    }
    static std::string textOf(const display::DisplayObjectContainer& panel, const std::string& field) {
        auto text = panel.getChildByNameAs<display::TextField>(field);
        return text ? text->text() : std::string();
    }
    // Answers the topmost dialog, after typing `name` into its field when there is one.
    void answer(bool ok, const std::string& name = {}) {
        auto panel = dialogs().back();
        auto field = panel->getChildByNameAs<display::TextField>("userInput");
        if (ok && field && !name.empty()) {
            tap(*field);
            stage->typeText(name);
        }
        tap(*panel->getChildByName(ok ? "okButton" : "cancelButton"));
        advance(0.3);
        // A yes to saving shows its outcome once the picture's files are written.
        settle();
        advance(0.3);
    }

    // The picture saved under `name` from the save question on the way home, and the gallery
    // list after it.
    std::vector<std::shared_ptr<SnapshotSummary>> saveOnTheWayHome(const kestrel::IViewScreen& screen,
                                                                   const std::string& name) {
        tapItem(screen, "home");
        answer(true, name);
        answer(true);
        advance(1.5);
        settle();
        return gallery();
    }

    std::vector<std::shared_ptr<SnapshotSummary>> gallery() {
        return store->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>();
    }
    // A saved Collage picture, as the snapshot manager stores it.
    std::string storePicture(std::int32_t backgroundColor, const std::vector<ShapeSpec>& shapes) {
        auto record = std::make_shared<ShapeCanvasSnapshot>();
        record->init();
        record->backgroundColor = backgroundColor;
        for (const auto& spec : shapes) record->shapes.push_back(std::make_shared<ShapeSpec>(spec));
        store->saveObject(record->id, StoredValue(record));
        return record->id;
    }

    static kestrel::SoundManager& sounds() { return kestrel::SoundManager::Instance(); }
    static std::shared_ptr<const kestrel::SoundRecord> soundRecord(const std::string& key) {
        for (const auto& record : sounds().sounds())
            if (record->name == key) return record;
        return nullptr;
    }
    // Playbacks started so far; nothing renders them, so every one stays counted.
    static std::size_t plays() { return sounds().mixer()->playingCount(); }

    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<LocalObjectStorage> store;
    std::shared_ptr<RecordingTracker> tracker;
    std::filesystem::path storage;

private:
    host::DeviceFacts previousFacts_;
};

}  // namespace smudge::testing

#pragma once

#include "smudge/ShellStart.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/DeviceFacts.h"
#include "host/UiThread.h"
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/model/ITrackerService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <QColor>
#include <QImage>

namespace smudge::testing {

// The background the drawing painters paint on.
constexpr std::uint32_t Beige = 0xEAE4D6;

// Pixels of `drawing` that are not fully transparent.
inline std::size_t paintedPixels(const display::BitmapData& drawing) {
    std::size_t count = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            if (drawing.getPixel32(x, y) >> 24) ++count;
    return count;
}

// What a folder holds; nothing when there is no such folder.
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path());
    return files;
}

// Remembers every event as "category/action/label".
class RecordingTracker final : public ITrackerService {
public:
    bool isSupported() const override { return true; }
    void trackScreenView(const std::string&) override {}
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, double) override {
        events.push_back(category + "/" + action + "/" + label.value_or(""));
    }
    void trackException(const std::exception& error, bool fatal) override {
        exceptions.push_back(std::string(fatal ? "fatal: " : "non-fatal: ") + error.what());
    }

    std::vector<std::string> events;
    std::vector<std::string> exceptions;
};

// An SVG picture of one `fill` rectangle, `w` x `h`, for an asset library of our own.
inline void writeSvg(const std::filesystem::path& file, int w, int h, const std::string& fill) {
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect width=\"" << w << "\" height=\""
                        << h << "\" fill=\"" << fill << "\"/></svg>";
}

// A small asset library of our own, so that sizes are known: every part is drawn 20 x 10 from
// its registration point, faces red, eyes blue. Written once per test program, removed at its end.
class TestAssets {
public:
    static const std::string& root() {
        static const TestAssets assets;
        return assets.root_;
    }

private:
    TestAssets()
        : dir_(std::filesystem::temp_directory_path() /
               ("smudge-canvas-assets-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        writeSvg(dir_ / "face.svg", 20, 10, "#ff0000");
        writeSvg(dir_ / "eye.svg", 20, 10, "#0000ff");
        writeSvg(dir_ / "swatch.svg", 10, 10, "#ffffff");
        writeSvg(dir_ / "label.svg", 40, 5, "#333333");
        writeSvg(dir_ / "panel.svg", 200, 700, "#eeeeee");
        writeSvg(dir_ / "arrow.svg", 10, 20, "#eeeeee");
        std::ofstream(dir_ / "library.json") << R"({"classes": {
  "CollageFaces_1": {"kind": "clip", "children": [{"svg": "face.svg"}]},
  "CollageFaces_2": {"kind": "clip", "children": [{"svg": "face.svg"}]},
  "CollageEyes_1": {"kind": "clip", "children": [{"svg": "eye.svg"}]},
  "CollageSwatch": {"kind": "clip", "children": [{"svg": "swatch.svg"}]},
  "CollageFaces": {"kind": "clip", "children": [
    {"svg": "label.svg", "name": "title"},
    {"class": "CollageFaces_1", "name": "first", "y": 20},
    {"class": "CollageFaces_2", "name": "second", "y": 40}]},
  "CollageEyes": {"kind": "clip", "children": [
    {"svg": "label.svg", "name": "title"},
    {"class": "CollageEyes_1", "name": "first", "y": 20},
    {"class": "CollageEyes_1", "name": "second", "y": 40, "scaleX": 2, "scaleY": 2}]},
  "CollageColorPicker": {"kind": "clip", "children": [
    {"svg": "label.svg", "name": "title"},
    {"class": "CollageSwatch", "name": "red", "y": 20, "tint": "#ff0000"},
    {"class": "CollageSwatch", "name": "green", "x": 20, "y": 20, "tint": "#00ff00"},
    {"class": "CollageSwatch", "name": "size3", "x": 40, "y": 20, "tint": "#0000ff"}]},
  "SubsetContainer": {"kind": "panel", "children": [
    {"svg": "panel.svg", "name": "background", "x": 10},
    {"svg": "arrow.svg", "name": "arrow"}]}
}})";
        root_ = dir_.string();
    }
    ~TestAssets() { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string root_;
};

// A 1024 x 768 tablet (scale factor 1, toolbar 60) on a clock that only the test moves, with the
// framework started, a tracker that remembers, our asset library and silent sounds that count
// their plays.
class CanvasFixture : public ::testing::Test {
public:
    void SetUp() override {
        juggler().reset();
        previousFacts_ = host::DeviceFacts::current();
        // The process id keeps test programs that run at the same time out of each other's way.
        storage = std::filesystem::temp_directory_path() /
                  ("smudge-canvas-" + std::to_string(::getpid()) + "-" + std::to_string(++testCount_));
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        host::DeviceFacts facts;
        facts.storageDir = storage.string();
        auto shell = startShell(facts);  // a 1024 x 768 tablet: toolbar 60
        stage = shell.stage;
        root = shell.root;
        tracker = std::make_shared<RecordingTracker>();
        library = std::make_shared<assets::Library>(assetRoot());
        kestrel::Kestrel::locator()
            ->RegisterConstant<ITrackerService>(tracker)
            .RegisterConstant<assets::Library>(library);
        auto& sounds = kestrel::SoundManager::Instance();
        sounds.removeAllSounds();
        for (const char* key : {"tool1", "tool2", "subsetTool"})
            sounds.addSound(host::Sound::fromSamples(std::vector<float>(4410, 0.f), 1, 44100), key);
    }

    void TearDown() override {
        juggler().reset();
        host::DeviceFacts::set(previousFacts_);
        std::filesystem::remove_all(storage);
    }

    // The folder of the asset library the tests use.
    virtual std::string assetRoot() const { return TestAssets::root(); }

    static motion::Juggler& juggler() { return motion::Juggler::main(); }
    // Lets the clock run in frames, as the stage would.
    static void advance(double ms) {
        for (; ms > 0; ms -= 25) juggler().advance(std::min(ms, 25.0));
    }
    // Waits until every queued write has landed and its outcome has been delivered.
    static void settle() { ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20))); }
    // Playbacks started so far; nothing renders them, so every play stays counted.
    static std::size_t plays() { return kestrel::SoundManager::Instance().mixer()->playingCount(); }

    void tap(display::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }
    void hold(display::Point p, double ms) {
        stage->pointerDown(p);
        advance(ms);
        stage->pointerUp(p);
    }
    void doubleTap(display::Point p) {
        tap(p);
        advance(100);
        tap(p);
    }
    void drag(display::Point from, display::Point to) {
        stage->pointerDown(from);
        stage->pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        stage->pointerMove(to);
        stage->pointerUp(to);
    }

    // The Collage mode's canvas: 800 x 600 at (100, 100), a white background and a collage layer.
    void makeCanvas() {
        canvas = std::make_shared<Canvas>(800, 600);
        canvas->setPosition(CanvasLeft, CanvasTop);
        background = std::make_shared<BackgroundLayer>();
        layer = std::make_shared<CollageLayer>();
        canvas->addLayer(background).addLayer(layer).init();
        attach(canvas);
    }

    // Puts a canvas on the stage and records the types of the history events that reach it.
    void attach(const std::shared_ptr<Canvas>& added) {
        root->addChild(added);
        for (const auto& type : HistoryEvent::Types)
            added->addEventListener(type, [this](display::Event& e) { history.push_back(e.type()); });
    }

    // The device becomes one of `width` x `height`; what is on the stage stays as it is.
    void useScreen(int width, int height) {
        host::DeviceFacts facts = host::DeviceFacts::current();
        facts.screenWidth = width;
        facts.screenHeight = height;
        host::DeviceFacts::set(facts);
        kestrel::Device::init(*stage, 1024, 768);
    }

    // A stage point from a point of the drawing area.
    static display::Point onCanvas(double x, double y) { return {CanvasLeft + x, CanvasTop + y}; }

    std::shared_ptr<display::MovieClip> part(const std::string& className) const {
        return library->createClip(className);
    }

    // A part of a reopened picture, at scale 1.
    std::shared_ptr<display::MovieClip> recovered(const std::string& className, double x, double y) {
        auto p = part(className);
        p->setPosition(x, y);
        layer->addRecoveredShape(p);
        return p;
    }

    // The colour drawn at a stage point.
    std::uint32_t pixel(display::Point p) {
        return QColor(stage->renderNow().pixel(int(p.x), int(p.y))).rgb() & 0xFFFFFF;
    }

    // The app's own store and writer queue in the fixture's storage folder, for tests that save.
    void useRealStore() {
        RecordAliases aliases;
        registerSnapshotRecordAliases(aliases);
        store = std::make_shared<LocalObjectStorage>("test", storage, aliases);
        kestrel::Kestrel::locator()
            ->RegisterConstant<IStorage>(store)
            .RegisterSingleton<FileStreamAsyncWritterQueue>();
    }

    // Every file in the thumbnail and content folders of an app's data folder, as "folder/name".
    static std::set<std::string> files(const std::filesystem::path& data) {
        std::set<std::string> all;
        for (const char* folder : {Constants::ThumbnailFolder, Constants::ContentFolder})
            for (const auto& file : filesIn(data / folder))
                all.insert(std::string(folder) + "/" + file.filename().string());
        return all;
    }
    std::set<std::string> files() const { return files(storage); }

    static constexpr double CanvasLeft = 100;
    static constexpr double CanvasTop = 100;

    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<RecordingTracker> tracker;
    std::shared_ptr<assets::Library> library;
    std::filesystem::path storage;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<BackgroundLayer> background;
    std::shared_ptr<CollageLayer> layer;
    std::vector<std::string> history;           // the types of the history events that reached the canvas
    std::shared_ptr<LocalObjectStorage> store;  // set by useRealStore

private:
    host::DeviceFacts previousFacts_;
    static inline int testCount_ = 0;
};

}  // namespace smudge::testing

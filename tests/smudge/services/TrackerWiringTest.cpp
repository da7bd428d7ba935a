#include "smudge/services/Tracking.h"

#include "host/UiThread.h"
#include "host/UncaughtErrors.h"
#include "kestrel/ShellFixture.h"
#include "kestrel/navigation/ViewScreen.h"
#include "smudge/storage/UncaughtError.h"
#include "smudge/model/ITrackerService.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/services/MeasurementTracker.h"
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace smudge {
namespace {

// The two screens differ in their tracking names, which is how the tests tell one report from
// another.
class HomeScreen final : public kestrel::ViewScreen {
public:
    std::string trackingName() const override { return "Home"; }
};
class GalleryScreen final : public kestrel::ViewScreen {
public:
    std::string trackingName() const override { return "Galería"; }
};

// Notes screens and exceptions in one list, in the order they come; events are ignored. An
// unsupported one still records, so a call that should not have been made would show.
class RecordingTracker final : public ITrackerService {
public:
    explicit RecordingTracker(bool supported = true) : supported(supported) {}
    bool isSupported() const override { return supported; }
    void trackScreenView(const std::string& name) override { calls.push_back("screen " + name); }
    void trackEvent(const std::string&, const std::string&, const std::optional<std::string>&,
                    double) override {}
    void trackException(const std::exception& error, bool fatal) override {
        // An UncaughtError adds its stack trace after the bar; for any other exception nothing
        // follows it.
        const auto* crash = dynamic_cast<const UncaughtError*>(&error);
        calls.push_back(std::string(fatal ? "fatal " : "handled ") + error.what() + " | " +
                        (crash && crash->stackTrace ? *crash->stackTrace : ""));
    }
    bool supported;
    std::vector<std::string> calls;
};

// Each run of the app starts the framework anew over the same private storage directory.
class TrackerWiringTest : public kestrel::test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A fresh name for each test keeps crash records of one test from being reported in
        // another.
        dir_ = std::filesystem::temp_directory_path() / ("smudge-tracking-test-" + UuidUtil::create());
        std::filesystem::create_directories(dir_);
        host::UncaughtErrors::setHandler({});
    }
    void TearDown() override {
        // The handler is static and would outlast the test, so it is cleared here, before the
        // directory goes.
        host::UncaughtErrors::setHandler({});
        std::filesystem::remove_all(dir_);
        ShellFixture::TearDown();
    }

    // Each call opens the directory anew, so what a test finds here was really written to disk.
    // The alias must be registered for a crash record to be read back as an UncaughtError.
    std::shared_ptr<LocalObjectStorage> openStorage() {
        RecordAliases aliases;
        aliases.registerClassAlias<UncaughtError>(UncaughtError::Alias);
        return std::make_shared<LocalObjectStorage>("com.example.paint", dir_, aliases);
    }

    // A new run: the framework, a tracker and the storage registered, tracking wired.
    std::shared_ptr<RecordingTracker> startRun(bool supported = true) {
        root = std::make_shared<display::Sprite>();
        stage->addChild(root);
        // Comes before the registrations because it starts the framework anew.
        kestrel::Kestrel::init(root);
        auto tracker = std::make_shared<RecordingTracker>(supported);
        kestrel::Kestrel::locator()->RegisterConstant<ITrackerService>(tracker).RegisterConstant<IStorage>(
            openStorage());
        // Comes last: it needs the tracker and the storage in the locator, and it reports a stored
        // crash at once, so the calls can be checked as soon as startRun returns.
        wireTracking(*kestrel::Kestrel::locator(), *kestrel::Kestrel::navigator());
        return tracker;
    }

    // The guard catches the exception, so the test goes on. The place named here ends up in the
    // stored trace, after the exception's type.
    static void crash(const char* message) {
        host::UncaughtErrors::guard("host::StageWindow::tick",
                                    [message] { throw std::out_of_range(message); });
    }

    std::filesystem::path dir_;
};

TEST_F(TrackerWiringTest, EveryScreenThatBecomesCurrentIsReportedFromTheFirstOn) {
    auto tracker = startRun();
    auto navigator = kestrel::Kestrel::navigator();
    navigator->push<HomeScreen>();
    advance(1);
    navigator->push<GalleryScreen>();
    advance(1);
    // Going back counts as a new view, so Home is reported a second time.
    navigator->pop();
    advance(1);
    EXPECT_EQ(tracker->calls, (std::vector<std::string>{"screen Home", "screen Galería", "screen Home"}));
}

TEST_F(TrackerWiringTest, ACrashIsReportedOnceAtTheNextStartAndThenGone) {
    auto firstRun = startRun();
    bool laterResultDelivered = false;
    host::UiThread::post([] { throw std::runtime_error("image decoder failed"); });
    // Posted behind the failing task to show that an uncaught error does not stop the tasks that
    // follow it.
    host::UiThread::post([&] { laterResultDelivered = true; });
    host::UiThread::runPending();
    EXPECT_TRUE(laterResultDelivered);
    // Nothing is reported in the run that failed; the crash is only stored.
    EXPECT_TRUE(firstRun->calls.empty());

    auto secondRun = startRun();
    EXPECT_EQ(secondRun->calls,
              std::vector<std::string>{
                  "fatal image decoder failed | std::runtime_error\n    at host::UiThread::runPending"});
    // The record is gone from disk after its report, which is why the third run has nothing to
    // tell.
    EXPECT_TRUE(openStorage()->getObject(UncaughtError::StorageKey).isNull());

    auto thirdRun = startRun();
    EXPECT_TRUE(thirdRun->calls.empty());
}

TEST_F(TrackerWiringTest, OnlyTheLastCrashOfARunIsKept) {
    startRun();
    crash("first");
    // Replaces the stored record of the first crash, so the next start reports one crash and not
    // two.
    crash("second");
    auto next = startRun();
    EXPECT_EQ(next->calls,
              std::vector<std::string>{"fatal second | std::out_of_range\n    at host::StageWindow::tick"});
}

TEST_F(TrackerWiringTest, AnUnsupportedTrackerLeavesScreensAndTheCrashRecordAlone) {
    // Puts a record in place before tracking is wired. With an unsupported tracker it is neither
    // reported and removed at start-up nor overwritten by the crash below.
    openStorage()->saveObject(UncaughtError::StorageKey, std::make_shared<UncaughtError>("old", "trace"));
    auto tracker = startRun(false);
    kestrel::Kestrel::navigator()->push<HomeScreen>();
    crash("new");
    EXPECT_TRUE(tracker->calls.empty());
    auto kept = openStorage()->getObject(UncaughtError::StorageKey).record<UncaughtError>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->errorMessage, "old");
}

TEST_F(TrackerWiringTest, TheBuiltTrackersLogEachScreenToBothPropertiesAroundTheMeasurement) {
    TrackingSettings settings;
    settings.firstPropertyId = "P-1";
    settings.secondPropertyId = "P-2";
    settings.measurement.reportSuite = "suite";
    settings.analyticsLog = (dir_ / "hits.jsonl").string();
    // Uses the framework the base fixture started, not startRun, so that the built trackers take
    // the place of the recording one.
    auto tracker = buildTrackers(settings, root);
    kestrel::Kestrel::locator()->RegisterConstant<ITrackerService>(tracker).RegisterConstant<IStorage>(
        openStorage());
    wireTracking(*kestrel::Kestrel::locator(), *kestrel::Kestrel::navigator());
    kestrel::Kestrel::navigator()->push<HomeScreen>();
    tracker->trackEvent("Canvas", "Save canvas", "Save canvas");

    // Read while the trackers are still alive, so each hit must have reached the file by the time
    // its call returned.
    std::ifstream log(*settings.analyticsLog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    // Five lines: the screen view gives three, with the measurement in the middle, and the event
    // gives two, one for each web property. Neighbouring literals without a comma form one line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"tracker":"web-analytics","property":"P-1","hit":"screenview","name":"Home"})",
                         R"({"tracker":"measurement","property":"suite","hit":"pageview","name":"Home"})",
                         R"({"tracker":"web-analytics","property":"P-2","hit":"screenview","name":"Home"})",
                         R"({"tracker":"web-analytics","property":"P-1","hit":"event","category":"Canvas",)"
                         R"("action":"Save canvas","label":"Save canvas","value":0.0})",
                         R"({"tracker":"web-analytics","property":"P-2","hit":"event","category":"Canvas",)"
                         R"("action":"Save canvas","label":"Save canvas","value":0.0})",
                     }));
    // Above the screen and dialog layers, where it covers nothing.
    EXPECT_TRUE(std::dynamic_pointer_cast<MeasurementTracker>(root->getChildAt(root->numChildren() - 1)));
}

}  // namespace
}  // namespace smudge

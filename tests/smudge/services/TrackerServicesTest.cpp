#include "display/Sprite.h"
#include "smudge/storage/UncaughtError.h"
#include "smudge/services/GoogleAnalyticsTrackerService.h"
#include "smudge/services/IAnalyticsSink.h"
#include "smudge/services/MeasurementTrackerService.h"
#include "smudge/services/MultiTrackerService.h"
#include "smudge/services/WebAnalyticsExtension.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace smudge {
namespace {

class RecordingSink final : public IAnalyticsSink {
public:
    // Passing false leaves out the app's context, so the expected lines hold just the hit and its
    // property.
    void send(const AnalyticsHit& hit) override { lines.push_back(hit.toJson(false)); }
    std::vector<std::string> lines;
};

// The app's three trackers as start-up builds them, over one sink for the extension and one for
// the measurement library, so that a test can take either away.
struct Trackers {
    // Root and sink have default initialisers, which run before this body, so both exist when the
    // trackers are built from them.
    explicit Trackers(bool extensionAvailable) {
        AnalyticsSinks extensionSinks;
        // An extension given no sinks counts as unavailable, which makes the web trackers
        // unsupported.
        if (extensionAvailable) extensionSinks.push_back(sink);
        auto extension = std::make_shared<WebAnalyticsExtension>(extensionSinks);
        first = std::make_shared<GoogleAnalyticsTrackerService>("P-1", "com.example.paint", "2.1", "Paint",
                                                                extension);
        // Gets the sink directly, not through the extension, and so keeps reporting when the
        // extension has none.
        auto measurement = std::make_shared<MeasurementTrackerService>(
            root, MeasurementAccount{"suite", "d1", "ns", "metrics.example.com"}, AnalyticsSinks{sink});
        auto second = std::make_shared<GoogleAnalyticsTrackerService>("P-2", "com.example.paint", "2.1",
                                                                      "Paint", extension);
        // The order here is the order of reporting: P-1, the measurement suite, P-2.
        fanOut = std::make_shared<MultiTrackerService>(
            std::vector<std::shared_ptr<ITrackerService>>{first, measurement, second});
    }

    std::shared_ptr<display::Sprite> root = std::make_shared<display::Sprite>();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<GoogleAnalyticsTrackerService> first;
    std::shared_ptr<ITrackerService> fanOut;
};

// Builds the line expected from one web property; rest is the text of the remaining JSON fields,
// without braces. For P-1 and a screen view it gives the tracker, the property, then the hit and
// its name.
std::string web(const std::string& property, const std::string& rest) {
    return R"({"tracker":"web-analytics","property":")" + property + R"(",)" + rest + "}";
}

TEST(TrackerServicesTest, EveryCallReachesTheFirstPropertyThenTheMeasurementThenTheSecond) {
    struct Case {
        const char* what;
        std::function<void(ITrackerService&)> call;
        std::vector<std::string> hits;
    };
    const std::string screen = R"("hit":"screenview","name":"Galería")";
    // A call without label and value is reported with an empty label and 0.0, not with those
    // fields left out.
    const std::string event =
        R"("hit":"event","category":"Canvas","action":"Save canvas","label":"","value":0.0)";
    const std::string labelled =
        R"("hit":"event","category":"Canvas","action":"Edit canvas","label":"Add shape","value":0.0)";
    const std::string valued =
        R"("hit":"event","category":"Share","action":"Share started","label":"x","value":2.5)";
    const std::string handled =
        R"("hit":"exception","description":"La galería de fotos no está disponible en este dispositivo","fatal":false)";
    // A crash is described by its message, a space and its stack trace. In this raw string the \n
    // is two characters, the JSON escape for the line break in the trace.
    const std::string crash =
        R"("hit":"exception","description":"boom std::out_of_range\n    at tick","fatal":true)";
    // Only the screen view expects a line from the measurement tracker; the other cases go from
    // P-1 straight to P-2.
    const Case cases[] = {
        {"a screen view",
         [](ITrackerService& t) { t.trackScreenView("Galería"); },
         {web("P-1", screen),
          R"({"tracker":"measurement","property":"suite","hit":"pageview","name":"Galería"})",
          web("P-2", screen)}},
        {"an event with only a category and an action",
         [](ITrackerService& t) { t.trackEvent("Canvas", "Save canvas"); },
         {web("P-1", event), web("P-2", event)}},
        {"an event with a label",
         [](ITrackerService& t) { t.trackEvent("Canvas", "Edit canvas", "Add shape"); },
         {web("P-1", labelled), web("P-2", labelled)}},
        {"an event with a value",
         [](ITrackerService& t) { t.trackEvent("Share", "Share started", "x", 2.5); },
         {web("P-1", valued), web("P-2", valued)}},
        {"a handled error",
         [](ITrackerService& t) {
             // An ordinary exception has no trace to add, so its description is the message alone.
             t.trackException(
                 std::runtime_error("La galería de fotos no está disponible en este dispositivo"), false);
         },
         {web("P-1", handled), web("P-2", handled)}},
        {"a crash record",
         [](ITrackerService& t) {
             t.trackException(UncaughtError("boom", "std::out_of_range\n    at tick"), true);
         },
         {web("P-1", crash), web("P-2", crash)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New trackers for each case, so the sink holds the lines of that call alone.
        Trackers trackers(true);
        c.call(*trackers.fanOut);
        EXPECT_EQ(trackers.sink->lines, c.hits);
    }
}

TEST(TrackerServicesTest, WithoutTheExtensionOnlyTheMeasurementTrackerReports) {
    Trackers trackers(false);
    EXPECT_FALSE(trackers.first->isSupported());
    // One supported tracker is enough for the fan-out to count as supported.
    EXPECT_TRUE(trackers.fanOut->isSupported());

    // Neither the event nor the exception leaves a line: the web trackers have no sink, and the
    // measurement tracker reports screen views alone.
    trackers.fanOut->trackEvent("Gallery", "Delete picture", "Delete picture");
    trackers.fanOut->trackException(std::runtime_error("Upload failed"), false);
    trackers.fanOut->trackScreenView("Home");
    EXPECT_EQ(trackers.sink->lines,
              std::vector<std::string>{
                  R"({"tracker":"measurement","property":"suite","hit":"pageview","name":"Home"})"});
}

TEST(TrackerServicesTest, TheSharedTrackerCarriesTheAppIdentityForACollector) {
    // Declared before the extension and the tracker, so it outlives the sink that holds a
    // reference to it.
    AnalyticsHit seen;
    struct Capture final : IAnalyticsSink {
        explicit Capture(AnalyticsHit& out) : out(out) {}
        void send(const AnalyticsHit& hit) override { out = hit; }
        AnalyticsHit& out;
    };
    auto extension = std::make_shared<WebAnalyticsExtension>(AnalyticsSinks{std::make_shared<Capture>(seen)});
    GoogleAnalyticsTrackerService tracker("P-1", "com.example.paint", "2.1", "Paint", extension);
    tracker.trackScreenView("Home");
    // The hit carries the app's id, version and name with it; passing true writes them out as the
    // context.
    EXPECT_EQ(seen.toJson(true),
              R"({"tracker":"web-analytics","property":"P-1","hit":"screenview","name":"Home",)"
              R"("context":{"appId":"com.example.paint","appVersion":"2.1","appName":"Paint"}})");
}

}  // namespace
}  // namespace smudge

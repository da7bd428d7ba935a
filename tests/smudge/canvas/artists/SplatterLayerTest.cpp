/*
 * Checks the splatter brush, which throws random drops while the pointer is down and draws a
 * curved line when it moves. The first tests drive the layer through pointer events and the 20 ms
 * ticks of the juggler, and check sizes, drops, line widths and the changed areas it reports. The
 * last part replays scripted strokes on the layer and on WholeStrokeReference, a plain brush that
 * renders everything again at every step, and compares the pixels. Both runs start from the same
 * random seed and must draw random numbers in the same order, or their drops would not match.
 */
#include "smudge/canvas/artists/SplatterLayer.h"

#include "display/Filters.h"
#include "display/Shape.h"
#include "motion/Random.h"
#include "smudge/canvas/DrawingFixture.h"
#include "smudge/canvas/artists/SplatterDrops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <variant>

namespace smudge::testing {
namespace {

constexpr std::uint32_t Paint = 0x2B6CE4;

class SplatterLayerTest : public DrawingFixture {
protected:
    // The layer on a canvas of a device `width` x `height`, scaled as the Splatter screen does.
    void makeLayer(int width = 1024, int height = 768) {
        useScreen(width, height);
        // The device's scale factor is read after useScreen has set the device. A factor below 1
        // is raised to 1, so the canvas is not shrunk on a small screen.
        layer = makeDrawingCanvas<SplatterLayer>(std::max(1.0, kestrel::Device::scaleFactor()));
    }

    const display::BitmapData& drawing() const { return *layer->currentDrawingBitmapData(); }

    // The painted pixels' farthest distance from a point of the drawing.
    double farthestPaintFrom(display::Point at) const {
        // Measured to pixel middles, and 0 if nothing is painted. Even the faintest alpha counts
        // as paint.
        double farthest = 0;
        for (int y = 0; y < drawing().height(); ++y)
            for (int x = 0; x < drawing().width(); ++x)
                if (drawing().getPixel32(x, y) >> 24)
                    farthest = std::max(farthest, std::hypot(x + 0.5 - at.x, y + 0.5 - at.y));
        return farthest;
    }

    // Painted pixels in column x between the two rows.
    std::size_t paintedInColumn(int x, int fromY, int toY) const {
        std::size_t count = 0;
        for (int y = fromY; y < toY; ++y)
            if (drawing().getPixel32(x, y) >> 24) ++count;
        return count;
    }

    std::vector<std::uint8_t> pixels() const { return drawing().getPixels(); }

    std::shared_ptr<SplatterLayer> layer;
};

TEST_F(SplatterLayerTest, SizesShrinkOnlyOnScreensSmallerThanTheDesign) {
    struct Case {
        int width, height;
        double factorScale;
    };
    // A screen of half the design size gives 0.5^0.6 = 0.66, less of a reduction than the screen's
    // own; larger screens stay at 1.
    for (const Case& c : {Case{512, 384, std::pow(0.5, 0.6)}, Case{1024, 768, 1}, Case{2048, 1536, 1}}) {
        SCOPED_TRACE(c.width);
        makeLayer(c.width, c.height);
        EXPECT_NEAR(layer->factorScale(), c.factorScale, 1e-12);
        EXPECT_NEAR(layer->midPointPush(), 0.8 * c.factorScale, 1e-12);
        // The width is random, 3 x (30 + 70u) with u from 0 up to but not including 1, which gives
        // 90 up to just below 300, times the scale.
        EXPECT_GE(layer->maxLineWidth(), 90 * c.factorScale);
        EXPECT_LT(layer->maxLineWidth(), 300 * c.factorScale);
        // Before the first press the track rests in the middle of the canvas.
        EXPECT_EQ(layer->pointerTrack().end_x, canvas->defaultBounds().width / 2);
        EXPECT_EQ(layer->pointerTrack().end_y, canvas->defaultBounds().height / 2);
    }
}

TEST_F(SplatterLayerTest, TheSplashGrowsWithItsStrength) {
    struct Case {
        std::int32_t n;
        double a;
        std::int32_t fewest, most;
        double spread;
    };
    // The spread is 30 + n + n^0.6, so n = 4 gives 30 + 4 + 2.30 = 36.30. From n = 20 on the
    // strength stays at 90, and with it the number of drops, while the spread keeps growing.
    const Case cases[] = {
        {4, 39.84, 34, 50, 36.30}, {5, 48.70, 39, 58, 37.63},  {20, 90, 64, 100, 56.03},
        {54, 90, 64, 100, 94.95},  {300, 90, 64, 100, 360.64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const double a = SplatterDrops::strength(c.n);
        EXPECT_NEAR(a, c.a, 0.005);
        EXPECT_EQ(SplatterDrops::count(a, 0), c.fewest);
        // The second argument stands for a random number below 1, so the largest count is found
        // with the last double before 1.
        EXPECT_EQ(SplatterDrops::count(a, std::nextafter(1.0, 0.0)), c.most);
        EXPECT_NEAR(SplatterDrops::spread(c.n, 1), c.spread, 0.005);
        EXPECT_NEAR(SplatterDrops::spread(c.n, 0.5), c.spread / 2, 0.005);
    }

    motion::Random::seed(7);
    std::size_t blobs = 0, drops = 0;
    for (int batch = 0; batch < 200; ++batch) {
        const auto splash = SplatterDrops::batch({50, 60}, 4, 1);
        ASSERT_GE(splash.size(), 34u);
        ASSERT_LE(splash.size(), 50u);
        // With 36.3^0.4 = 4.21 an ordinary radius stays below 1.45 x 4.21 / 14 = 0.436, so a
        // radius over 0.44 can only be a blob's. A blob that happens to be smaller goes uncounted.
        for (const auto& drop : splash) {
            EXPECT_LE(std::hypot(drop.centre.x - 50, drop.centre.y - 60), 36.3);
            EXPECT_GE(drop.radius, 0);
            // An ordinary drop stays below 1.45 x 36.3^0.4 / 14; a blob may be 16.4 / 14 times it.
            if (drop.radius > 0.44) ++blobs;
        }
        drops += splash.size();
    }
    // About one drop in 21 is a big blob.
    EXPECT_NEAR(double(blobs) / double(drops), 1.0 / 21, 0.02);
}

TEST_F(SplatterLayerTest, APressAndReleaseLeavesOneStepAndASplashAroundThePress) {
    makeLayer();
    layer->setBrushColor(Paint);
    tap(onCanvas(300, 200));
    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeDrawingStep}));
    EXPECT_GT(paintedPixels(drawing()), 20u);
    // The drops fall within 36.3 of the press; the biggest is under 5 across, and there is no line.
    EXPECT_LT(farthestPaintFrom({300, 200}), 36.3 + 5 + 1);
    // The width is set by moves longer than 3 units, and a tap has none.
    EXPECT_EQ(layer->pointerTrack().size, 0);

    // Once released, the splash no longer grows.
    const auto after = pixels();
    advance(200);
    EXPECT_EQ(pixels(), after);
}

// The press sets the amount to 4 and throws the first batch; after that every tick of 20 ms adds
// one and throws a batch with the larger spread.
TEST_F(SplatterLayerTest, AHeldFingerAddsAWiderBatchEveryTick) {
    makeLayer();
    layer->setBrushColor(Paint);
    stage->pointerDown(onCanvas(400, 300));
    const double atPress = farthestPaintFrom({400, 300});
    std::size_t painted = paintedPixels(drawing());
    for (int tick = 1; tick <= 10; ++tick) {
        juggler().advance(20);
        EXPECT_EQ(layer->downAmount(), 4 + tick);
        const std::size_t now = paintedPixels(drawing());
        EXPECT_GT(now, painted);
        painted = now;
    }
    advance(3000);
    // 3000 ms are 150 more ticks, after the ten above.
    EXPECT_EQ(layer->downAmount(), 4 + 10 + 150);
    // n = 164 throws as far as 30 + 164 + 164^0.6 = 215.
    EXPECT_GT(farthestPaintFrom({400, 300}), atPress + 100);
    EXPECT_LT(farthestPaintFrom({400, 300}), 215.5 + 30);

    // The finger leaving the canvas ends the stroke like a release.
    stage->pointerMove({5, 5});
    const auto after = pixels();
    advance(200);
    EXPECT_EQ(pixels(), after);
    // No release was sent, yet the stroke has been recorded, and just once.
    EXPECT_EQ(history.size(), 1u);
}

// A finger that has crossed the canvas and rests: its ticks change the drops around it and the
// rims still hardening along the way, not the stroke's whole box. The faintest rims catch up every
// few ticks, so the ticks are watched over a whole round of catch-ups.
TEST_F(SplatterLayerTest, TicksReportTheTilesTheyChangeNotTheBoxAroundTheStroke) {
    // Guards both sides of change reporting: a changed pixel outside the reported rectangles fails
    // the inner loop, and rectangles that are too generous fail the area check at the end.
    makeLayer();
    layer->setBrushColor(Paint);
    stage->pointerDown(onCanvas(100, 300));
    for (double x = 100; x <= 700; x += 10) {
        stage->pointerMove(onCanvas(x, 300 + 100 * std::sin(x / 100)));
        juggler().advance(20);
    }
    // Another 15 ticks of rest, so that the watched ticks come from a finger that has stopped.
    advance(300);
    auto& data = *layer->currentDrawingBitmapData();
    // Right and bottom are exclusive here, so the differences are the width and height without a +
    // 1.
    int left = data.width(), top = data.height(), right = 0, bottom = 0;
    for (int y = 0; y < data.height(); ++y)
        for (int x = 0; x < data.width(); ++x)
            if (data.getPixel32(x, y) >> 24) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    const double strokeBox = double(right - left) * double(bottom - top);
    double reportedArea = 0;
    for (int tick = 0; tick < 8; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        std::vector<display::Rect> reported;
        const auto subscription = data.changed.subscribe([&](const std::vector<display::Rect>& rects) {
            reported.insert(reported.end(), rects.begin(), rects.end());
        });
        // The ticks paint into the same bitmap, so a copy is needed to see which pixels changed.
        const auto before = data.clone();
        juggler().advance(20);
        // The handler writes into the local list, so it must be detached before the list goes out
        // of scope.
        data.changed.unsubscribe(subscription);

        ASSERT_FALSE(reported.empty());
        // Overlapping rectangles are counted twice, which can only make the limit harder to meet.
        for (const auto& r : reported) reportedArea += r.width * r.height;
        for (int y = 0; y < data.height(); ++y)
            for (int x = 0; x < data.width(); ++x) {
                if (data.getPixel32(x, y) == before->getPixel32(x, y)) continue;
                const bool told = std::any_of(reported.begin(), reported.end(), [&](const display::Rect& r) {
                    return r.contains(x + 0.5, y + 0.5);
                });
                ASSERT_TRUE(told) << "the pixel at " << x << "," << y << " changed unreported";
            }
    }
    EXPECT_LT(reportedArea / 8, strokeBox / 4) << "a stroke box of " << strokeBox;
    stage->pointerUp(onCanvas(700, 300));
}

// The limit itself does not draw: a distance of exactly 3 leaves the pixels and the amount of 4
// alone, while 4 units draw a line and set the amount to 20.
TEST_F(SplatterLayerTest, OnlyMovesLongerThanThreeUnitsDrawALine) {
    struct Case {
        display::Point by;
        bool draws;
    };
    for (const Case& c :
         {Case{{3, 0}, false}, Case{{0, -3}, false}, Case{{4, 0}, true}, Case{{0, 4}, true}}) {
        SCOPED_TRACE(c.by.x + c.by.y);
        makeLayer();
        layer->setBrushColor(Paint);
        stage->pointerDown(onCanvas(200, 200));
        const auto pressed = pixels();
        stage->pointerMove(onCanvas(200 + c.by.x, 200 + c.by.y));
        EXPECT_EQ(layer->downAmount(), c.draws ? 20 : 4);
        EXPECT_EQ(layer->pointerTrack().size > 0, c.draws);
        EXPECT_EQ(pixels() != pressed, c.draws);
        stage->pointerUp(onCanvas(200 + c.by.x, 200 + c.by.y));
    }
}

TEST_F(SplatterLayerTest, FastStrokesAreThinnerThanSlowOnes) {
    makeLayer();
    layer->setBrushColor(Paint);
    auto stroke = [this](double y, double step) {
        stage->pointerDown(onCanvas(100, y));
        for (double x = 100 + step; x <= 700; x += step) stage->pointerMove(onCanvas(x, y));
        stage->pointerUp(onCanvas(700, y));
    };
    // By the rule in WholeStrokeReference::move the width tends towards the maximum divided by the
    // length of a move. With a maximum of 180, steps of 60 give 3 and steps of 5 give 36, twelve
    // times as much; the test asks for five.
    stroke(150, 60);
    const double fastSize = layer->pointerTrack().size;
    stroke(450, 5);
    const double slowSize = layer->pointerTrack().size;
    EXPECT_LT(fastSize * 5, slowSize);
    // Column 400 is 300 units from the press, far beyond its splash, so what is counted there is
    // the line.
    const std::size_t fast = paintedInColumn(400, 100, 200);
    const std::size_t slow = paintedInColumn(400, 400, 500);
    EXPECT_GE(fast, 1u);
    EXPECT_GT(slow, 3 * fast);
}

// The brush as it was first drawn: every move and every tick renders the whole stroke so far into
// the drawing again, the lines with the blur of the newest move. Same random model, same sizes.
class WholeStrokeReference {
public:
    // The track starts in the middle of the drawing, as the layer's does. The constructor draws
    // one random number for the line width, so the seed must be set before it runs.
    WholeStrokeReference(int width, int height, std::uint32_t color)
        : drawing(width, height, true, 0), color_(color), track_(width / 2.0, height / 2.0) {
        maxLineWidth_ = 3 * (30 + 70 * motion::Random::uniform());
    }

    // New shapes start a new stroke, while the drawing keeps what was painted before. The drops
    // use the end of the track, so it is set first. The closing move has no length and adds no
    // line.
    void press(display::Point at) {
        lines_ = std::make_shared<display::Shape>();
        dots_ = std::make_shared<display::Shape>();
        track_.setAllTo(at.x, at.y);
        down_ = 4;
        drops();
        move(at);
    }
    void tick() {
        ++down_;
        drops();
    }
    void move(display::Point to) {
        // The control point carries the previous move on by 0.8 of its length, so it must be
        // worked out before the track shifts: from 0 to 10 it lands at 18. This bends the new
        // curve smoothly out of the old one.
        track_.mid_x = track_.end_x + (track_.end_x - track_.start_x) * 0.8;
        track_.mid_y = track_.end_y + (track_.end_y - track_.start_y) * 0.8;
        track_.start_x = track_.end_x;
        track_.start_y = track_.end_y;
        track_.end_x = to.x;
        track_.end_y = to.y;
        const double d = track_.distanceFromStartToEnd();
        // Also keeps the division below away from a distance of 0.
        if (d > 3) {
            const double w = maxLineWidth_ / d;
            // Smoothed over the moves: with w = 3 the width goes from 0 to 0.9, then to 0.9 + 0.63
            // = 1.53.
            track_.size = 0.3 * w + 0.7 * track_.size;
            auto& g = lines_->graphics();
            g.lineStyle(track_.size, color_, 1, display::CapsStyle::Round, display::JointStyle::Round);
            g.moveTo(track_.start_x, track_.start_y);
            g.curveTo(track_.mid_x, track_.mid_y, track_.end_x, track_.end_y);
            // Set rather than raised, so a line after a long hold brings the spread of the drops
            // back down.
            down_ = 20;
            // A fast move with w = 3 is blurred by 0.55; the cap of 1.5 is reached at w = 22.5.
            blur_ = std::min(1.5, std::sqrt(w / 10));
        }
        // A short move keeps the blur of the move before.
        lines_->setFilters({display::BlurFilter{blur_, blur_, 3}});
        // The lines drawn so far go over themselves again, so soft rims harden with every move: a
        // pixel half covered becomes 0.75 covered the second time.
        drawing.draw(*lines_, nullptr, nullptr, display::BlendMode::Layer);
    }

    display::BitmapData drawing;

private:
    void drops() {
        auto& g = dots_->graphics();
        // Drops are thrown at scale 1, and the line width and the 0.8 are unscaled too, so the
        // reference fits only a layer whose factorScale is 1, as on the default 1024 x 768 device.
        for (const auto& drop : SplatterDrops::batch({track_.end_x, track_.end_y}, down_, 1)) {
            g.beginFill(color_, 1);
            g.drawCircle(drop.centre.x, drop.centre.y, drop.radius);
            g.endFill();
        }
        // The shape holds the drops of the whole stroke, so older ones are painted again with each
        // batch.
        drawing.draw(*dots_, nullptr, nullptr, display::BlendMode::Layer);
    }

    std::uint32_t color_;
    MouseHelper track_;
    double maxLineWidth_;
    std::int32_t down_ = 0;
    double blur_ = 0;
    std::shared_ptr<display::Shape> lines_, dots_;
};

// A stroke as the finger makes it: a press, then moves, with the brush's 20 ms ticks between.
struct Press {
    display::Point at;
};
struct Move {
    display::Point to;
};
struct Tick {};
using Action = std::variant<Press, Move, Tick>;

// Builds the list of actions for a stroke on a clock of its own, so that the same presses, moves
// and ticks can be replayed on both brushes. Calls are chained and each starts where the last one
// left the pointer and the clock.
class Timeline {
public:
    explicit Timeline(display::Point press) : actions_{Press{press}}, at_(press) {}

    Timeline& hold(double ms) {
        // Time short of a tick carries over to the next call: at 40 ms, hold(16) reaches 56 and
        // adds none, and a second one reaches 72 and adds the tick due at 60.
        for (clock_ += ms; nextTick_ <= clock_; nextTick_ += 20) actions_.push_back(Tick{});
        return *this;
    }
    // `moves` evenly timed moves along a straight line, each pushed `sideways` by a sine wave.
    Timeline& drag(display::Point to, double ms, int moves, double sideways = 0) {
        const display::Point from = at_;
        // The end must differ from the start, since the sideways push is divided by this length.
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        for (int i = 1; i <= moves; ++i) {
            // The time passes before the move, so ticks due by then come ahead of it in the list.
            hold(ms / moves);
            const double f = double(i) / moves;
            // One full sine wave, back at 0 for the last move, so the stroke still ends at its
            // target.
            const double push = sideways * std::sin(f * 2 * std::numbers::pi);
            at_ = {from.x + (to.x - from.x) * f - push * (to.y - from.y) / length,
                   from.y + (to.y - from.y) * f + push * (to.x - from.x) / length};
            actions_.push_back(Move{at_});
        }
        at_ = to;
        return *this;
    }
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::vector<Action> actions_;
    display::Point at_;
    double clock_ = 0;
    double nextTick_ = 20;
};

struct WholeStrokeCase {
    const char* name;
    Timeline stroke;
};

// The strokes differ in what they strain: FastThrow moves more than 50 units at a time and gives
// thin lines, SlowDrag about 4, just over the limit for drawing. LongHold and SingleTap have no
// moves at all. The names become test names, so they may hold only letters and digits.
const WholeStrokeCase WholeStrokeCases[] = {
    {"FastThrow", Timeline({80, 500}).drag({760, 110}, 150, 15, 30)},
    {"SlowDrag", Timeline({150, 280}).hold(40).drag({650, 360}, 2000, 125, 40)},
    {"LongHold", Timeline({400, 300}).hold(3000)},
    {"SingleTap", Timeline({300, 200}).hold(60)},
    // Drops and lines that fall past the edge of the drawing.
    {"Corner", Timeline({4, 590}).hold(500).drag({40, 560}, 300, 10).drag({3, 597}, 300, 10)},
    {"MixedStroke",
     Timeline({120, 150}).hold(100).drag({620, 400}, 120, 10).drag({300, 420}, 1600, 80, 15).hold(3000)},
};

// GoogleTest finds this by its argument type and prints the name in place of the object's bytes.
void PrintTo(const WholeStrokeCase& c, std::ostream* out) { *out << c.name; }

// The comparison against the whole re-render takes seconds a stroke; each stroke is a case of its
// own so they run side by side, and a run can leave them out.
class SplatterLayerSlowTest : public SplatterLayerTest,
                              public ::testing::WithParamInterface<WholeStrokeCase> {};

TEST_P(SplatterLayerSlowTest, CompositingOnlyWhereAPixelStillChangesLooksLikeRenderingTheWholeStroke) {
    const WholeStrokeCase& c = GetParam();
    const std::uint64_t seed = 20261224;
    // Seeded before the layer is made, because making it already uses a random number, as the
    // constructor of the reference does.
    motion::Random::seed(seed);
    makeLayer();
    layer->setBrushColor(Paint);
    // Kept up to date through the replay, because the release at the end needs the pointer's last
    // place.
    display::Point last{};
    for (const auto& action : c.stroke.actions()) {
        if (auto* p = std::get_if<Press>(&action)) {
            last = p->at;
            stage->pointerDown(onCanvas(last.x, last.y));
        }
        if (auto* m = std::get_if<Move>(&action)) {
            last = m->to;
            stage->pointerMove(onCanvas(last.x, last.y));
        }
        if (std::holds_alternative<Tick>(action)) juggler().advance(20);
    }
    stage->pointerUp(onCanvas(last.x, last.y));

    // The same seed again gives the reference the same line width and the same drops, so the
    // differences that remain come from the way of painting.
    motion::Random::seed(seed);
    WholeStrokeReference reference(drawing().width(), drawing().height(), Paint);
    for (const auto& action : c.stroke.actions()) {
        if (auto* p = std::get_if<Press>(&action)) reference.press(p->at);
        if (auto* m = std::get_if<Move>(&action)) reference.move(m->to);
        if (std::holds_alternative<Tick>(action)) reference.tick();
    }

    // Compared as the child sees them, over the beige background, on the pixels either brush
    // painted.
    auto seen = [](std::uint32_t argb, int shift) {
        // Faint pixels can differ widely in colour and still look alike, so each channel is mixed
        // with the background by its alpha before comparing.
        const double alpha = (argb >> 24) / 255.0;
        return ((argb >> shift) & 0xFF) * alpha + ((Beige >> shift) & 0xFF) * (1 - alpha);
    };
    std::size_t painted = 0, within8 = 0;
    double ourPaint = 0, theirPaint = 0;
    for (int y = 0; y < drawing().height(); ++y) {
        for (int x = 0; x < drawing().width(); ++x) {
            const std::uint32_t ours = drawing().getPixel32(x, y);
            const std::uint32_t theirs = reference.drawing.getPixel32(x, y);
            // Pixels bare in both drawings are left out; counting them would push the share of
            // matching pixels towards 1 whatever the brushes did.
            if (!((ours | theirs) >> 24)) continue;
            double difference = 0;
            for (int shift : {16, 8, 0})
                difference = std::max(difference, std::abs(seen(ours, shift) - seen(theirs, shift)));
            ++painted;
            if (difference <= 8) ++within8;
            // The sums of alpha show a stroke that is slightly too light or too heavy throughout,
            // which the limit of 8 levels a pixel could let pass.
            ourPaint += ours >> 24;
            theirPaint += theirs >> 24;
        }
    }
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  "painted %zu; within 8 levels %.2f %%; paint %.4f of the reference", painted,
                  100.0 * double(within8) / double(painted), ourPaint / theirPaint);
    // Comes before the ratios, which mean nothing when hardly a pixel is painted.
    ASSERT_GT(painted, 100u) << figures;
    // One pixel in twenty may be off by more than 8 levels, and the total paint by 3 percent
    // either way.
    EXPECT_GE(double(within8) / double(painted), 0.95) << figures;
    EXPECT_NEAR(ourPaint / theirPaint, 1, 0.03) << figures;
}

INSTANTIATE_TEST_SUITE_P(Strokes, SplatterLayerSlowTest, ::testing::ValuesIn(WholeStrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace smudge::testing

/*
 * Follows the tweens of motion::Juggler over display objects and plain numbers: where a value
 * starts, what it is on the way, where it lands and when the completion callback runs. The fixture
 * holds one juggler and two sprites and steps time in 25 ms frames; tests that need other steps
 * call advance themselves. Tween durations and delays are in seconds, so 40 frames make a tween of
 * 1.0 complete. Linear easing is used where a value in the middle is to be worked out simply.
 */
#include "motion/Juggler.h"

#include "display/Shape.h"
#include "display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using motion::Ease;
using motion::TweenVars;

class TweenTest : public ::testing::Test {
protected:
    // Frames of 25 ms, as at 40 frames per second.
    void frames(int count) {
        for (int i = 0; i < count; ++i) juggler.advance(25);
    }
    // A drawn shape has a size of its own, which a width or height tween needs to work out a
    // scale; the empty sprites have none.
    static std::shared_ptr<display::Shape> box(double w, double h) {
        auto shape = std::make_shared<display::Shape>();
        shape->graphics().beginFill(0x336699);
        shape->graphics().drawRect(0, 0, w, h);
        shape->graphics().endFill();
        return shape;
    }

    // Declared before the sprites and so destroyed after them: tweens may outlive their objects
    // here, which they must bear.
    motion::Juggler juggler;
    std::shared_ptr<display::Sprite> a = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> b = std::make_shared<display::Sprite>();
};

TEST_F(TweenTest, MovesWithTheDefaultEaseAndLandsExactlyThenCompletesOnce) {
    int completed = 0;
    juggler.to(a, 1.0, TweenVars().x(100).y(-50).onComplete([&] { ++completed; }));
    frames(20);  // 500 ms: quadratic ease-out has covered three quarters
    EXPECT_DOUBLE_EQ(a->x(), 75);
    EXPECT_DOUBLE_EQ(a->y(), -37.5);
    EXPECT_EQ(completed, 0);
    frames(20);
    EXPECT_EQ(a->x(), 100);
    EXPECT_EQ(a->y(), -50);
    EXPECT_EQ(completed, 1);
    // A further second must not bring a second completion.
    frames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(juggler.isTweening(a.get()));
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectStandsWhenItStarts) {
    juggler.to(a, 0.5, TweenVars().x(100).delay(0.5).ease(Ease::linear));
    frames(12);  // 300 ms
    EXPECT_EQ(a->x(), 0);
    // Moved during the delay, so the start value has to be read when the delay ends, not when the
    // tween is made. Half way is then 20 + (100 - 20) / 2 = 60.
    a->setX(20);
    frames(8);  // 500 ms: the tween starts here, from 20
    EXPECT_EQ(a->x(), 20);
    frames(10);  // 750 ms: half way
    EXPECT_DOUBLE_EQ(a->x(), 60);
}

TEST_F(TweenTest, FromTweenShowsItsStartAtOnceAndReturnsToThePlace) {
    a->setPosition(40, 30);
    // In a from tween the given values are the start, and the object's present ones the end. After
    // 200 of 400 ms x is 500 - 460 / 2 = 270; y is not named and stays at 30.
    juggler.from(a, 0.4, TweenVars().x(500).alpha(0).delay(0.4).ease(Ease::linear));
    EXPECT_EQ(a->x(), 500);  // before any time passes: no flash at the final place
    EXPECT_EQ(a->alpha(), 0);
    frames(16);  // 400 ms: only now does it start
    EXPECT_EQ(a->x(), 500);
    frames(8);
    EXPECT_DOUBLE_EQ(a->x(), 270);
    frames(8);
    EXPECT_EQ(a->x(), 40);
    EXPECT_EQ(a->y(), 30);
    EXPECT_EQ(a->alpha(), 1);
}

TEST_F(TweenTest, YoyoGoesBackAndForthWithoutEnd) {
    int completed = 0;
    juggler.to(a, 0.3, TweenVars().alpha(0.4).ease(Ease::linear).yoyo().onComplete([&] { ++completed; }));
    // Each leg takes 300 ms, so every entry is half a leg on: 1 - 0.6 / 2 = 0.7, then 0.4 at the
    // turn, then back up.
    const std::vector<std::pair<int, double>> expected = {
        {6, 0.7}, {6, 0.4}, {6, 0.7}, {6, 1.0}, {6, 0.7}, {6, 0.4},  // every 150 ms
    };
    for (const auto& [count, alpha] : expected) {
        frames(count);
        EXPECT_NEAR(a->alpha(), alpha, 1e-9) << "at " << juggler.now() << " ms";
    }
    // Ten more seconds, over thirty legs, and still neither an end nor a completion.
    frames(400);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(juggler.isTweening(a.get()));
}

TEST_F(TweenTest, KillingTheTweensOfOneObjectLeavesTheOthersRunning) {
    int completedA = 0, completedB = 0;
    juggler.to(a, 0.4, TweenVars().x(100).ease(Ease::linear).onComplete([&] { ++completedA; }));
    // A yoyo tween does not end by itself, so isTweening can turn false for a only if the kill
    // took both of its tweens.
    juggler.to(a, 0.4, TweenVars().tint(0xFF0000).yoyo());
    juggler.to(b, 0.4, TweenVars().x(100).ease(Ease::linear).onComplete([&] { ++completedB; }));
    frames(8);
    juggler.killTweensOf(a.get());
    EXPECT_FALSE(juggler.isTweening(a.get()));
    EXPECT_TRUE(juggler.isTweening(b.get()));
    // Read after the kill, as the value to compare with once more time has passed.
    auto tintWhenKilled = a->colorTransform();
    frames(16);
    EXPECT_DOUBLE_EQ(a->x(), 50);  // where it stood
    EXPECT_EQ(a->colorTransform(), tintWhenKilled);
    EXPECT_EQ(b->x(), 100);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, FullTintAndBackKeepTheAlphaOfTheColourTransform) {
    display::ColorTransform half;
    half.alphaMultiplier = 0.5;
    a->setColorTransform(half);
    juggler.to(a, 0.2, TweenVars().tint(0x00FF00).ease(Ease::linear));
    frames(4);
    // Half way to a full tint the multipliers have gone from 1 to 0.5 and the green offset from 0
    // to 255 / 2 = 127.5.
    EXPECT_DOUBLE_EQ(a->colorTransform().greenMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(a->colorTransform().greenOffset, 127.5);
    frames(4);
    auto green = display::ColorTransform::tint(0x00FF00);
    // A tint replaces the colours and leaves the alpha multiplier, so the expected value needs the
    // earlier 0.5 put back.
    green.alphaMultiplier = 0.5;
    EXPECT_EQ(a->colorTransform(), green);

    // noTint heads for the untinted colours, again without touching the alpha.
    juggler.to(a, 0.2, TweenVars().noTint());
    frames(8);
    EXPECT_EQ(a->colorTransform(), half);
}

TEST_F(TweenTest, WidthAndHeightChangeTheScale) {
    auto shape = box(100, 50);
    // The target sizes become scales: 300 / 100 = 3 and 25 / 50 = 0.5.
    juggler.to(shape, 0.5, TweenVars().width(300).height(25));
    frames(20);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 3);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(shape->width(), 300);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsQuietly) {
    int completed = 0;
    auto doomed = std::make_shared<display::Sprite>();
    juggler.to(doomed, 0.5, TweenVars().x(10).onComplete([&] { ++completed; }));
    frames(4);
    // The tween does not keep its object alive: this drops the last reference 100 ms in, and the
    // completion is then never called.
    doomed.reset();
    frames(40);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, NumericPropertyTweenStopsWhenItsOwnerIsGone) {
    struct Channel {
        double volume = 1;
    };
    auto channel = std::make_shared<Channel>();
    // The getter and setter capture the bare pointer. A shared_ptr in them would keep the channel
    // alive, and its death could not be tested; the property gets the owner separately so that it
    // can tell when it is gone.
    Channel* raw = channel.get();
    std::vector<double> heard;
    int completed = 0;
    motion::NumericProperty volume(
        channel, [raw] { return raw->volume; },
        [raw, &heard](double v) {
            raw->volume = v;
            heard.push_back(v);
        });
    juggler.to(volume, 3.0, 0.0, TweenVars().ease(Ease::linear).onComplete([&] { ++completed; }));
    juggler.advance(1500);
    // Half of the 3 seconds: 1 - 0.5.
    EXPECT_DOUBLE_EQ(channel->volume, 0.5);
    auto calls = heard.size();
    channel.reset();
    juggler.advance(3000);
    EXPECT_EQ(heard.size(), calls);  // the setter never saw the dead owner
    EXPECT_EQ(completed, 0);
    EXPECT_THROW(juggler.to(volume, 1.0, 1.0, TweenVars().x(3)), std::invalid_argument);
}

TEST_F(TweenTest, StaggeredStartsAndOneCompletionForAll) {
    std::vector<std::shared_ptr<display::Sprite>> tiles = {a, b, std::make_shared<display::Sprite>()};
    int all = 0;
    // The tiles start at 400, 520 and 640 ms and arrive at 800, 920 and 1040. All of them stand at
    // 500 from the outset, including those whose turn has not come.
    juggler.staggerFrom(tiles, 0.4, TweenVars().x(500).delay(0.4).ease(Ease::linear), 0.12, [&] { ++all; });
    for (const auto& t : tiles) EXPECT_EQ(t->x(), 500);

    juggler.advance(600);  // the first left at 400 ms, the second at 520 ms, the third not yet
    // The first has run 200 of its 400 ms, so 500 - 250. The second has run 80, a fifth, so 500 -
    // 100 = 400.
    EXPECT_DOUBLE_EQ(tiles[0]->x(), 250);
    EXPECT_DOUBLE_EQ(tiles[1]->x(), 400);
    EXPECT_EQ(tiles[2]->x(), 500);
    // Brings the clock to 1039 ms, one short of the last arrival, when the shared completion must
    // still be waiting.
    juggler.advance(439);
    EXPECT_EQ(all, 0);
    juggler.advance(1);  // 1040 ms: the last one has arrived
    EXPECT_EQ(all, 1);
    for (const auto& t : tiles) EXPECT_EQ(t->x(), 0);
}

TEST_F(TweenTest, NewerTweenTakesOverAPropertyWithoutAJumpBack) {
    int first = 0, second = 0;
    juggler.to(a, 1.0, TweenVars().x(100).y(100).ease(Ease::linear).onComplete([&] { ++first; }));
    frames(20);
    // At 500 ms x stands at 50. The newer tween takes x from there to 0 by 700 ms, while the older
    // one runs on to 1000 with y alone and still completes.
    juggler.to(a, 0.2, TweenVars().x(0).onComplete([&] { ++second; }));
    frames(28);              // past the end of the first tween
    EXPECT_EQ(a->x(), 0);    // x belongs to the newer tween
    EXPECT_EQ(a->y(), 100);  // y is still the first one's
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// A tween chained from another's completion starts at that moment, not at the next frame, so
// a sequence ends at the same time whatever the frame rate.
TEST_F(TweenTest, ChainedTweensKeepTimeWithinLongFrames) {
    struct Case {
        double frameMs;
        int frames;
    };
    // Each case adds up to 200 ms, but with 40 ms frames the first tween ends inside a frame,
    // between 80 and 120.
    for (const auto& c : {Case{25, 8}, Case{40, 5}, Case{200, 1}}) {
        motion::Juggler clock;
        auto o = std::make_shared<display::Sprite>();
        bool done = false;
        clock.to(o, 0.1, TweenVars().x(10).onComplete([&] {
            // Starts at 100 ms with x at 10. At 200 ms it is half way to 30, which makes 20; a
            // start put off to the next frame would leave x behind.
            clock.to(o, 0.2, TweenVars().x(30).ease(Ease::linear).onComplete([&] { done = true; }));
        }));
        for (int i = 0; i < c.frames; ++i) clock.advance(c.frameMs);  // 200 ms: the second is half way
        EXPECT_DOUBLE_EQ(o->x(), 20) << c.frameMs << " ms frames";
        clock.advance(100);
        EXPECT_TRUE(done) << c.frameMs << " ms frames";
    }
}

}  // namespace

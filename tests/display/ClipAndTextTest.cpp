/*
 * Checks movie clips and text fields by their visible behaviour: which frame, label and children a
 * clip has, and what a field keeps, measures and draws. The clip tests share one five-frame clip.
 * The tests that type or draw put the field on a Stage, which passes on taps and keys and renders
 * the image; typing needs a tap on the field first, to give it the focus.
 */
#include "display/MovieClip.h"
#include "display/RasterBudget.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QImage>

using namespace display;

namespace {

// Frames are counted from 1 in the clip but from 0 in this vector, so "wave" is on frame 2 and
// "end" on frame 4, which alone has a second child.
std::shared_ptr<MovieClip> fiveFrameClip(std::shared_ptr<Shape>& persistent) {
    persistent = std::make_shared<Shape>();
    persistent->setName("hand");
    auto clip = std::make_shared<MovieClip>();
    std::vector<MovieClip::Frame> frames(5);
    // Every frame holds the same pointer, which lets a test check that the shape is not replaced
    // from frame to frame.
    for (auto& f : frames) f.children.push_back(persistent);
    frames[1].label = "wave";
    frames[3].label = "end";
    frames[3].children.push_back(std::make_shared<Shape>());
    clip->setFrames(frames);
    return clip;
}

}  // namespace

TEST(MovieClip, FramesAndLabels) {
    std::shared_ptr<Shape> hand;
    auto clip = fiveFrameClip(hand);
    EXPECT_EQ(clip->totalFrames(), 5);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->currentLabel(), "");
    struct Case {
        int frame;
        const char* label;
        int children;
    };
    // A label holds until the next one, so frame 3 is still "wave" and frame 5 still "end", while
    // the children belong to their own frame: frame 5 is back to one. Going back to frame 1 last
    // shows that the label is cleared again.
    const Case cases[] = {{2, "wave", 1}, {3, "wave", 1}, {4, "end", 2}, {5, "end", 1}, {1, "", 1}};
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentLabel(), c.label) << c.frame;
        EXPECT_EQ(clip->numChildren(), c.children) << c.frame;
        EXPECT_EQ(clip->getChildByName("hand"), hand);  // the same object all along
    }
    clip->gotoAndStop("end");
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_THROW(clip->gotoAndStop("nowhere"), std::invalid_argument);
}

TEST(MovieClip, PlaysOneFramePerStageFrameOnlyOnTheStage) {
    Stage stage(10, 10);
    std::shared_ptr<Shape> hand;
    auto clip = fiveFrameClip(hand);
    int ended = 0;
    // The script stops the clip on frame 4, before it can reach the last frame.
    clip->addFrameScript(4, [&] {
        ++ended;
        clip->stop();
    });
    clip->play();
    stage.advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1);  // not on the stage
    stage.addChild(clip);
    stage.advanceFrame();
    stage.advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    // The first of these two steps goes from 3 to 4 and runs the script; the second finds the clip
    // stopped, so the script has run just once.
    stage.advanceFrame();
    stage.advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(clip->isPlaying());
    // Starting on frame 5 passes over the script on frame 4, so the next step wraps round to frame
    // 1.
    clip->gotoAndPlay(5);
    stage.advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1);  // loops
}

TEST(TextField, ALengthLimitNeverSplitsACharacter) {
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    // The limit is 4 units of text; an emoji outside the first plane takes 2, a flag 4.
    const Case cases[] = {
        {"an emoji that would straddle the limit", "abc\U0001F600", "abc"},
        {"an emoji that fits", "ab\U0001F600z", "ab\U0001F600"},
        {"a letter and its combining accent", "abce\u0301", "abc"},
        {"a flag of two halves", "a\U0001F1EA\U0001F1F8", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(300, 100);
        auto field = std::make_shared<TextField>();
        field->setType(TextFieldType::Input);
        field->setBox(200, 40);
        field->setMaxChars(4);
        stage.addChild(field);
        // The tap gives the field the focus, without which typed text is ignored.
        stage.pointerDown({10, 10});
        stage.pointerUp({10, 10});
        stage.typeText(c.typed);
        // "abc" and an emoji make 3 + 2 = 5 units, so the emoji goes whole. "ab" and an emoji fill
        // all 4, and the z is dropped. A cut after 4 units would leave the "e" without its accent,
        // so both go, and a flag after "a" would need 5.
        EXPECT_EQ(field->text(), c.kept);
    }
}

TEST(TextField, TypingAccentsIntoAnInputField) {
    Stage stage(300, 100);
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    field->setBox(200, 40);
    field->setMaxChars(5);
    stage.addChild(field);
    int changes = 0;
    field->addEventListener(EventType::Change, [&](Event&) { ++changes; });

    stage.typeText("x");  // not focused yet
    EXPECT_EQ(field->text(), "");
    stage.pointerDown({10, 10});
    stage.pointerUp({10, 10});
    ASSERT_TRUE(field->hasFocus());
    stage.typeText("ñá");
    EXPECT_EQ(field->text(), "ñá");
    // Two characters, though they take four bytes in UTF-8.
    EXPECT_EQ(field->length(), 2);
    stage.keyDown(Key::Backspace);
    EXPECT_EQ(field->text(), "ñ");
    stage.typeText("güero");  // only four more fit
    EXPECT_EQ(field->text(), "ñgüer");
    // One change each for "ñá", the Backspace and the cut "güero"; the "x" typed without focus
    // counts for none.
    EXPECT_EQ(changes, 3);

    stage.pointerDown({250, 90});  // a tap elsewhere takes the focus away
    EXPECT_FALSE(field->hasFocus());
}

TEST(TextField, BoxFormatsAndMeasures) {
    auto field = std::make_shared<TextField>();
    field->setBox(120, 30);
    field->setText("Hola");
    TextFormat big;
    big.size = 30;
    big.color = 0xFF0000;
    // The end is exclusive: characters 0 and 1 turn red, and character 3 keeps the default black.
    field->setTextFormat(big, 0, 2);
    EXPECT_EQ(field->getTextFormat(0).color, 0xFF0000u);
    EXPECT_EQ(field->getTextFormat(3).color, 0x000000u);
    EXPECT_DOUBLE_EQ(field->width(), 120);
    // Setting the width resizes the box and leaves the scale at 1, so the letters are not
    // stretched.
    field->setWidth(200);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 200);
    EXPECT_DOUBLE_EQ(field->scaleX(), 1);
    // A loose bound, as the exact width depends on the font.
    EXPECT_GT(field->textWidth(), 20);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setBox(60, 200);
    field->setText("una casa muy grande y bonita");
    EXPECT_GT(field->numLines(), 1);
}

// A text is rasterised once and its raster reused: every change still shows, exactly as a field
// that never drew before shows it, and a field taken off the stage gives its raster back.
TEST(TextField, EveryChangeShowsThoughTheTextIsDrawnOnce) {
    const auto field = [](const std::string& text) {
        auto f = std::make_shared<TextField>();
        f->setBox(160, 40);
        TextFormat format;
        format.size = 24;
        f->setDefaultTextFormat(format);
        f->setText(text);
        f->setPosition(10.25, 12.5);
        return f;
    };
    struct Case {
        const char* what;
        std::function<void(TextField&)> change;
    };
    // Each change is applied twice, to a field already drawn and to one never drawn. The move goes
    // from 10.25, 12.5 to 60.25, 70.5, so the fractions of a pixel stay the same.
    const Case cases[] = {
        {"new text", [](TextField& f) { f.setText("Adiós"); }},
        {"a colour",
         [](TextField& f) {
             TextFormat red;
             red.color = 0xFF0000;
             f.setTextFormat(red);
         }},
        {"a tint", [](TextField& f) { f.setColorTransform(ColorTransform::tint(0x00FF00)); }},
        {"half faded", [](TextField& f) { f.setAlpha(0.5); }},
        {"a larger box", [](TextField& f) { f.setBox(40, 20); }},
        {"moved by whole pixels", [](TextField& f) { f.setPosition(60.25, 70.5); }},
        {"scaled", [](TextField& f) { f.setScale(1.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(240, 120);
        auto shown = field("Hola");
        stage.addChild(shown);
        // Drawn once before the change, so that there is a raster that could wrongly be reused.
        stage.renderNow();
        c.change(*shown);
        const QImage changed = stage.renderNow();

        Stage fresh(240, 120);
        auto drawnOnce = field("Hola");
        // Here the change comes before the first drawing, which makes this image the reference.
        c.change(*drawnOnce);
        fresh.addChild(drawnOnce);
        EXPECT_EQ(changed, fresh.renderNow());

        // The budget is shared by both stages, so both fields must be taken off and both stages
        // rendered before it can read zero.
        stage.removeChild(*shown);
        fresh.removeChild(*drawnOnce);
        stage.render();
        fresh.render();
        EXPECT_EQ(RasterBudget::shared().used(), 0u);
    }
}

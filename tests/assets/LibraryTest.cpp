// How the asset library reads a manifest and builds objects, on small manifests of our own.
#include "assets/Library.h"
#include "assets/UnknownAssetClass.h"
#include "display/MovieClip.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/VectorDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <QTemporaryDir>

namespace {

using display::MovieClip;
using display::TextField;
using display::VectorDrawing;

// A 40 x 20 drawing in two halves: the red one has the id "left" and covers x 0 to 20, the green
// one has the id "right" and covers x 20 to 40. Tests pick a half through "element" or use the
// whole drawing.
const char* const Square =
    R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="40" height="20" )"
    R"(viewBox="0 0 40 20"><rect id="left" x="0" y="0" width="20" height="20" fill="#FF0000"/>)"
    R"(<rect id="right" x="20" y="0" width="20" height="20" fill="#00FF00"/></svg>)";

// A folder with a manifest and drawings written by the test.
class LibraryFixture : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_.filePath(QString::fromStdString(name)).toStdString()) << text;
    }
    std::string root() const { return dir_.path().toStdString(); }
    // Writes square.svg and the manifest, then loads them. The argument is pasted inside the
    // "classes" object, so it holds bare entries without outer braces. A second call destroys the
    // earlier library, so a reference from the first call must not be used after it.
    assets::Library& library(const std::string& classes) {
        write("square.svg", Square);
        write("library.json", R"({"classes": {)" + classes + "}}");
        library_ = std::make_unique<assets::Library>(root());
        return *library_;
    }

    // Declared before the library, so it is destroyed after it: the folder and its files outlast
    // the object that reads them.
    QTemporaryDir dir_;
    std::unique_ptr<assets::Library> library_;
};

TEST_F(LibraryFixture, UnknownClassNameIsAnErrorThatNamesIt) {
    auto& lib = library(R"("Known": {"kind": "clip", "children": [{"svg": "square.svg"}]})");
    try {
        lib.create("HomeButtn");
        // FAIL returns from the test instead of throwing, so a create that wrongly succeeds is
        // reported here and does not reach the catch below.
        FAIL() << "no error";
    } catch (const assets::UnknownAssetClass& e) {
        EXPECT_EQ(e.className(), "HomeButtn");
        EXPECT_NE(std::string(e.what()).find("HomeButtn"), std::string::npos);
    }
    // An unknown name gives this error type for sounds as well. A known class of the wrong kind
    // gives std::invalid_argument instead, as KindsGiveTheirObjects checks.
    EXPECT_THROW(lib.soundFile("Nothing"), assets::UnknownAssetClass);
    EXPECT_FALSE(lib.has("HomeButtn"));
    EXPECT_TRUE(lib.has("Known"));
}

// Pair uses the left half directly and the right half through Inner, so the test can compare
// drawings across two builds and across two classes.
TEST_F(LibraryFixture, EveryCreateMakesFreshObjectsSharingOneParsedDrawing) {
    auto& lib = library(R"("Pair": {"kind": "clip", "children": [
        {"svg": "square.svg", "element": "left", "name": "a"}, {"class": "Inner", "name": "inner"}]},
        "Inner": {"kind": "clip", "children": [{"svg": "square.svg", "element": "right"}]})");
    auto first = lib.createClip("Pair");
    auto second = lib.createClip("Pair");
    ASSERT_NE(first, second);
    EXPECT_EQ(first->assetClass(), "Pair");
    auto a1 = first->getChildByNameAs<VectorDrawing>("a");
    auto a2 = second->getChildByNameAs<VectorDrawing>("a");
    ASSERT_TRUE(a1 && a2);
    // The display objects differ, so moving or hiding one leaves the other alone. The parsed
    // document behind them is one and the same.
    EXPECT_NE(a1, a2);
    EXPECT_EQ(a1->document(), a2->document());
    auto inner = first->getChildByNameAs<MovieClip>("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->assetClass(), "Inner");
    auto right = std::dynamic_pointer_cast<VectorDrawing>(inner->getChildAt(0));
    ASSERT_TRUE(right);
    // Sharing goes by file, not by element: "left" and "right" come from different classes but
    // both from square.svg.
    EXPECT_EQ(right->document(), a1->document());
    // An element keeps its place in the document: the right square stands at x 20.
    EXPECT_DOUBLE_EQ(right->getBounds(inner.get()).x, 20);
}

TEST_F(LibraryFixture, KindsGiveTheirObjects) {
    // The file is empty because only its path is asked for here; nothing plays it.
    write("beep.ogg", "");
    auto& lib = library(R"(
        "Panel": {"kind": "panel", "children": [{"svg": "square.svg"}]},
        "Button": {"kind": "button", "children": [{"svg": "square.svg"}]},
        "Caption": {"kind": "text", "text": {"value": "Hola", "box": [5, 6, 100, 30]}},
        "Beep": {"kind": "sound", "file": "beep.ogg"})");
    EXPECT_TRUE(lib.createClip("Panel")->mouseChildren());
    // A button is a single target: taps on its drawing reach the button.
    EXPECT_FALSE(lib.createClip("Button")->mouseChildren());
    auto caption = std::dynamic_pointer_cast<TextField>(lib.create("Caption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Hola");
    EXPECT_EQ(caption->assetClass(), "Caption");
    // The first two numbers of the box place the field, so [5, 6, 100, 30] puts it at x 5.
    EXPECT_DOUBLE_EQ(caption->x(), 5);
    // Caption exists but builds a text field, so asking for it as a clip is a wrong-kind error,
    // not an unknown class.
    EXPECT_THROW(lib.createClip("Caption"), std::invalid_argument);
    EXPECT_EQ(lib.soundFile("Beep"), root() + "/beep.ogg");
    EXPECT_EQ(lib.kind("Beep"), assets::AssetKind::Sound);
    // Sounds and display objects do not mix: a sound cannot be created, and a panel has no sound
    // file.
    EXPECT_THROW(lib.create("Beep"), std::invalid_argument);
    EXPECT_THROW(lib.soundFile("Panel"), std::invalid_argument);
}

TEST_F(LibraryFixture, OriginBecomesTheRegistrationPoint) {
    auto& lib =
        library(R"("Centred": {"kind": "clip", "origin": [20, 10], "children": [{"svg": "square.svg"}]})");
    // The origin [20, 10] is the middle of the 40 x 20 drawing and becomes the clip's own (0, 0).
    // The left edge moves to 0 - 20 = -20 and the top to 0 - 10 = -10, while the width stays 40.
    auto clip = lib.createClip("Centred");
    display::Rect b = clip->getBounds(clip.get());
    EXPECT_DOUBLE_EQ(b.x, -20);
    EXPECT_DOUBLE_EQ(b.y, -10);
    EXPECT_DOUBLE_EQ(b.width, 40);
}

TEST_F(LibraryFixture, FramesHoldsLabelsAndNamedChildrenAlongTheTimeline) {
    auto& lib = library(R"("Timeline": {"kind": "clip", "frames": [
        {"label": "rest", "children": [{"svg": "square.svg", "name": "ball"}, {"svg": "square.svg"}]},
        {"label": "go", "hold": 4, "tween": "linear", "children": [{"svg": "square.svg", "name": "ball", "x": 0},
                                                                    {"svg": "square.svg"}]},
        {"label": "end", "stop": true, "children": [{"svg": "square.svg", "name": "ball", "x": 100, "alpha": 0.5}]}]})");
    auto clip = lib.createClip("Timeline");
    // "rest" takes frame 1, "go" holds for four frames (2 to 5) and "end" is frame 6, so 1 + 4 + 1
    // = 6. Frame numbers start at 1.
    ASSERT_EQ(clip->totalFrames(), 6);
    EXPECT_EQ(clip->frameOfLabel("go"), 2);
    EXPECT_EQ(clip->frameOfLabel("end"), 6);
    // Both children are fetched on frame 1, before the playhead moves, so that they can be
    // compared with what stands on the next keyframe.
    auto ball = clip->getChildByName("ball");
    auto plain = clip->getChildAt(1);
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->getChildByName("ball"), ball) << "a named child is one object along the timeline";
    EXPECT_NE(clip->getChildAt(1), plain) << "an unnamed child is fresh on each keyframe";
    EXPECT_EQ(clip->currentLabel(), "go");

    // Frames 2 to 5 move the ball from x 0 towards x 100 in equal steps.
    struct Case {
        int frame;
        double x;
        double alpha;
    };
    // The tween covers four steps, from frame 2 to the keyframe on frame 6. Frame 3 is a quarter
    // of the way: x is 100 * 0.25 = 25 and alpha is 1 - 0.5 * 0.25 = 0.875. Frame 5 is three
    // quarters of the way, which gives 75 and 0.625. Alpha starts at 1 because "go" sets none.
    for (const Case& c : {Case{2, 0, 1}, Case{3, 25, 0.875}, Case{5, 75, 0.625}, Case{6, 100, 0.5}}) {
        clip->gotoAndStop(c.frame);
        EXPECT_DOUBLE_EQ(ball->x(), c.x) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(ball->alpha(), c.alpha) << "frame " << c.frame;
    }

    // Played on a stage, the clip runs to its stop frame and stays there.
    display::Stage stage(200, 100);
    stage.addChild(clip);
    clip->gotoAndPlay(2);
    // Four steps reach frame 6; the other six must leave the clip there.
    for (int i = 0; i < 10; ++i) stage.advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 6);
    // This check is needed beside the frame number: a clip of six frames that looped would also be
    // on frame 6 after ten steps from frame 2.
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(LibraryFixture, TextFieldsFollowTheirSpec) {
    auto& lib = library(R"("Form": {"kind": "panel", "children": [
        {"text": {"type": "input", "maxChars": 8, "size": 30, "color": "#FF0000", "box": [10, 20, 200, 40],
                  "font": "No Such Font Family", "align": "center"}, "name": "field", "x": 5},
        {"class": "Digit", "name": "seven", "texts": {"numberTxt": "7"}}]},
        "Digit": {"kind": "button", "children": [{"text": {"value": "0"}, "name": "numberTxt"}]})");
    auto form = lib.createClip("Form");
    auto field = form->getChildByNameAs<TextField>("field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->type(), display::TextFieldType::Input);
    EXPECT_EQ(field->maxChars(), 8);
    // The child's own x is added to the x of its box: 5 + 10 = 15. No y is given, so the box's 20
    // stands alone.
    EXPECT_DOUBLE_EQ(field->x(), 15);
    EXPECT_DOUBLE_EQ(field->y(), 20);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 200);
    const display::TextFormat& format = field->defaultTextFormat();
    EXPECT_EQ(format.font, display::defaultFontFamily()) << "a font that is not installed falls back";
    EXPECT_EQ(format.color, 0xFF0000u);
    EXPECT_EQ(format.align, display::TextAlign::Center);
    auto seven = form->getChildByNameAs<MovieClip>("seven");
    ASSERT_TRUE(seven);
    // The "texts" entry on the placed child goes by the name of a field inside it. It replaces the
    // "0" that Digit sets, so one button class can serve for different digits.
    EXPECT_EQ(seven->getChildByNameAs<TextField>("numberTxt")->text(), "7");
}

// A drawing can fail in three ways here: the file is missing, it does not parse, or it has no
// element with the given id. In each case the child must keep its name and its index, so code that
// looks children up still finds something.
TEST_F(LibraryFixture, BrokenDrawingsLeaveAnEmptyPlaceAndTheClipItsStructure) {
    write("broken.svg", "<svg this is not");
    auto& lib = library(R"("Clip": {"kind": "clip", "children": [
        {"svg": "missing.svg", "name": "gone"}, {"svg": "broken.svg", "name": "bad"},
        {"svg": "square.svg", "element": "nowhere", "name": "lost"}, {"svg": "square.svg", "name": "fine"}]})");
    std::shared_ptr<MovieClip> clip;
    ASSERT_NO_THROW(clip = lib.createClip("Clip"));
    ASSERT_EQ(clip->numChildren(), 4);
    for (const char* name : {"gone", "bad", "lost"}) {
        auto placeholder = clip->getChildByName(name);
        ASSERT_TRUE(placeholder) << name;
        // The placeholder draws nothing, so its bounds are empty, but it is a real object and not
        // null.
        EXPECT_TRUE(placeholder->getBounds(placeholder.get()).isEmpty()) << name;
    }
    EXPECT_TRUE(clip->getChildByNameAs<VectorDrawing>("fine"));
    EXPECT_NO_THROW(lib.createClip("Clip")) << "a second build does not retry or fail";
}

TEST_F(LibraryFixture, BadEntriesAreLeftOutAndTheRestStillLoads) {
    // Good is defined here as a panel and in the main manifest as a clip, which lets the test see
    // which definition is kept.
    write("extra.json", R"({"classes": {"Extra": {"kind": "clip", "children": [{"svg": "square.svg"}]},
                                        "Good": {"kind": "panel", "children": []}}})");
    write("broken.json", "{ not json");
    // This text closes the "classes" object itself after BadChild in order to add "include" at the
    // top level. It then opens "ignored", so that the two closing braces added by library() still
    // match.
    auto& lib = library(R"(
        "Good": {"kind": "clip", "children": [{"svg": "square.svg"}]},
        "NoKind": {"children": []},
        "TwoWays": {"kind": "clip", "children": [], "frames": []},
        "BadColour": {"kind": "clip", "children": [{"svg": "square.svg", "tint": "red"}]},
        "BadChild": {"kind": "clip", "children": [{"name": "nothing"}]}},
        "include": ["extra.json", "broken.json", "missing.json", "/dev/zero", "/dev/full", "."], "ignored": {)");
    // Each entry is refused for its own reason: no kind, both children and frames, a tint that is
    // not a colour value, and a child that names nothing to show.
    for (const char* name : {"NoKind", "TwoWays", "BadColour", "BadChild"})
        EXPECT_FALSE(lib.has(name)) << name;
    // The other includes hold bad JSON, do not exist, or are devices and a folder. None of them
    // may keep extra.json from loading.
    EXPECT_TRUE(lib.has("Extra"));
    EXPECT_EQ(lib.kind("Good"), assets::AssetKind::Clip) << "the first definition of a class wins";
    EXPECT_NO_THROW(lib.create("Good"));
}

TEST_F(LibraryFixture, AMissingOrCorruptManifestGivesAnEmptyLibrary) {
    // The manifests are an empty file, an array where an object is needed, and an object cut
    // short. The library is built directly because the fixture's helper would wrap the text in a
    // valid object.
    for (const char* manifest : {"", "[1, 2]", "{\"classes\": "}) {
        write("library.json", manifest);
        assets::Library lib(root());
        EXPECT_TRUE(lib.classNames().empty()) << manifest;
        EXPECT_THROW(lib.create("HomeButton"), assets::UnknownAssetClass);
    }
    assets::Library nowhere(root() + "/no/such/folder");
    EXPECT_TRUE(nowhere.classNames().empty());
}

TEST_F(LibraryFixture, AClassThatContainsItselfIsAnErrorNotACrash) {
    // Loading the manifest must succeed; the loop is only met when the class is built. It must end
    // in an exception there, because endless nesting would exhaust the stack.
    auto& lib = library(R"("Loop": {"kind": "clip", "children": [{"class": "Loop"}]})");
    EXPECT_THROW(lib.create("Loop"), std::runtime_error);
}

TEST(LibraryRoot, EnvironmentOverridesTheSourceTree) {
    const char* saved = std::getenv("SMUDGE_ASSETS");
    // The value is copied because setenv and unsetenv may invalidate the pointer from getenv. From
    // here on, saved only tells whether the variable was set at all.
    const std::string previous = saved ? saved : "";
    unsetenv("SMUDGE_ASSETS");
    EXPECT_EQ(assets::Library::defaultRoot(), std::string(SMUDGE_SOURCE_DIR) + "/assets");
    setenv("SMUDGE_ASSETS", "/elsewhere/assets", 1);
    EXPECT_EQ(assets::Library::defaultRoot(), "/elsewhere/assets");
    // The variable belongs to the whole process, so it is put back for later tests. The checks
    // above are EXPECT, which carry on after a failure, so this part is still reached.
    if (saved)
        setenv("SMUDGE_ASSETS", previous.c_str(), 1);
    else
        unsetenv("SMUDGE_ASSETS");
}

}  // namespace

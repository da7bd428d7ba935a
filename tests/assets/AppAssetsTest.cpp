// The app's own asset library: every entry loads, and the classes have the structure that the
// screens, dialogs and controls look for.
#include "assets/ManifestEntries.h"
#include "assets/Library.h"
#include "assets/ManifestReader.h"
#include "display/MovieClip.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/VectorDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using display::DisplayObject;
using display::MovieClip;
using display::TextField;

// Built from the source directory given at compile time, so the tests find the assets without
// relying on the current directory.
const std::string Root = std::string(SMUDGE_SOURCE_DIR) + "/assets";

// One library serves all tests. It is built on first use, inside a running test, when main has
// already created the Qt application that fonts and images need.
assets::Library& library() {
    static assets::Library lib(Root);
    return lib;
}

std::shared_ptr<MovieClip> clip(const std::string& name) { return library().createClip(name); }

// Visits depth first and passes a group to `f` before its children. Instances of other classes are
// not followed: each class has its own entry in the manifest and is visited there.
void forEachChild(const std::vector<assets::ChildSpec>& children,
                  const std::function<void(const assets::ChildSpec&)>& f) {
    for (const auto& c : children) {
        f(c);
        if (auto* g = std::get_if<assets::ChildSpec::Group>(&c.content)) forEachChild(g->children, f);
    }
}

// Checks the manifest in two ways: first what each entry refers to (sound files, SVG elements,
// other classes), then that the library can really create an object from it.
TEST(AppAssets, EveryEntryOfTheManifestLoads) {
    const auto classes = assets::readManifest(Root + "/library.json");
    // Guards against an empty pass: with few or no entries the loop below would find nothing
    // wrong.
    ASSERT_GT(classes.size(), 50u);
    for (const auto& [name, spec] : classes) {
        // A sound has no frames and is not created as a display object, so the existence of its
        // file is the whole check.
        if (spec.kind == assets::AssetKind::Sound) {
            EXPECT_TRUE(std::filesystem::exists(spec.soundFile)) << name << ": " << spec.soundFile;
            continue;
        }
        for (const auto& frame : spec.frames) {
            forEachChild(frame.children, [&](const assets::ChildSpec& child) {
                if (auto* svg = std::get_if<assets::ChildSpec::Svg>(&child.content)) {
                    std::shared_ptr<display::SvgDocument> doc;
                    // A failed ASSERT inside the lambda leaves only the lambda. That is enough to
                    // keep the null document from being used below, and the other children are
                    // still checked.
                    ASSERT_NO_THROW(doc = display::SvgDocument::load(svg->file)) << name;
                    EXPECT_TRUE(doc->hasElement(svg->element))
                        << name << ": " << svg->file << "#" << svg->element;
                }
                if (auto* instance = std::get_if<assets::ChildSpec::Instance>(&child.content)) {
                    // Looks the name up in the manifest, so a misspelt reference is reported with
                    // the name of the class that uses it.
                    EXPECT_TRUE(classes.count(instance->className))
                        << name << " uses " << instance->className;
                }
            });
        }
        std::shared_ptr<DisplayObject> object;
        EXPECT_NO_THROW(object = library().create(name)) << name;
        // Still null when create threw; that failure is already recorded, and the loop goes on to
        // the next entry.
        if (object) {
            EXPECT_EQ(object->assetClass(), name);
        }
    }
}

struct Named {
    const char* child;
    bool text;  // a text field, else a clip or drawing
};

struct Structure {
    const char* className;
    std::vector<Named> children;
};

// Code finds these children by name, so renaming one in the assets breaks its panel without any
// compile error. A child that code starts to look for belongs in this table too.
TEST(AppAssets, PanelsHaveTheChildrenTheCodeLooksFor) {
    const std::vector<Structure> cases = {
        {"BasicAlert", {{"okButton", false}, {"okTxt", true}, {"message", true}, {"title", true}}},
        {"SaveCanvasConfirmationAlert",
         {{"okButton", false},
          {"cancelButton", false},
          {"okTxt", true},
          {"cancelTxt", true},
          {"message", true},
          {"title", true},
          {"userInput", true}}},
        {"ConfirmationAlert",
         {{"okButton", false},
          {"cancelButton", false},
          {"okTxt", true},
          {"cancelTxt", true},
          {"message", true},
          {"title", true}}},
        {"LoadingDialog", {{"title", true}}},
        {"GalleryItemOptionsDialog",
         {{"titleInput", true},
          {"thumbnail", false},
          {"openButton", false},
          {"deleteButton", false},
          {"shareButton", false},
          {"okButton", false},
          {"okTxt", true}}},
        {"ParentalControl", {{"resultTxt", true}, {"policyCheck", false}, {"policyButton", false}}},
        {"Collage", {{"animation", false}, {"text", true}}},
        {"Bloom", {{"animation", false}, {"text", true}}},
        {"Poster", {{"animation", false}, {"text", true}}},
        {"Splatter", {{"animation", false}, {"text", true}}},
        {"ArtistInfoContent", {{"descriptionTxt", true}, {"infoFace", false}}},
        {"ParentsInfoContent", {{"version", true}}},
        {"SubsetContainer", {{"arrow", false}, {"background", false}}},
    };
    for (const auto& c : cases) {
        auto panel = clip(c.className);
        for (const auto& n : c.children) {
            auto child = panel->getChildByName(n.child);
            // Ends the whole test at the first missing child, so later panels are not reported
            // until it is fixed.
            ASSERT_TRUE(child) << c.className << " has no " << n.child;
            // The comparison works both ways: a text field listed as false fails just like a clip
            // listed as true.
            EXPECT_EQ(bool(std::dynamic_pointer_cast<TextField>(child)), n.text)
                << c.className << "." << n.child;
        }
    }
    // The table above only tells text fields from other children; these two must also accept
    // typing.
    for (auto [panel, field] : {std::pair{"SaveCanvasConfirmationAlert", "userInput"},
                                std::pair{"GalleryItemOptionsDialog", "titleInput"}})
        EXPECT_EQ(clip(panel)->getChildByNameAs<TextField>(field)->type(), display::TextFieldType::Input)
            << panel;
}

TEST(AppAssets, OptionButtonsAreNamedForTheirOptions) {
    auto dialog = clip("GalleryItemOptionsDialog");
    // The child name is the option plus "Button", so "open" must find "openButton". It must also
    // be a MovieClip, which is stricter than the table above, where any child that is not text
    // passes.
    for (const char* option : {"open", "delete", "share"})
        EXPECT_TRUE(dialog->getChildByNameAs<MovieClip>(std::string(option) + "Button")) << option;
    // The picture takes the placeholder's width and keeps the painter canvas's proportions.
    auto thumbnail = dialog->getChildByName("thumbnail");
    // 658 / 863 is about 0.762, so a placeholder 200 wide passes with a height from about 150.5 to
    // 154.5.
    EXPECT_NEAR(thumbnail->height() / thumbnail->width(), 658.0 / 863.0, 0.01);
}

TEST(AppAssets, ParentalGateHasTenDigitsAndATwoFrameBox) {
    auto gate = clip("ParentalControl");
    // The digit is part of the child's name, and the label must agree with it: "btnCP_7" has to
    // show "7", or a tap would count as another number than the one seen.
    for (int d = 0; d <= 9; ++d) {
        auto digit = gate->getChildByNameAs<MovieClip>("btnCP_" + std::to_string(d));
        ASSERT_TRUE(digit) << d;
        auto number = digit->getChildByNameAs<TextField>("numberTxt");
        ASSERT_TRUE(number) << d;
        EXPECT_EQ(number->text(), std::to_string(d));
    }
    auto box = gate->getChildByNameAs<MovieClip>("policyCheck");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->totalFrames(), 2);
}

// A tap on a button or on the label lying over it (labels let taps through) reaches the button.
TEST(AppAssets, TapsOnButtonsReachTheButtons) {
    struct Case {
        const char* panel;
        const char* button;
        const char* label;  // may be null
    };
    const std::vector<Case> cases = {{"BasicAlert", "okButton", "okTxt"},
                                     {"SaveCanvasConfirmationAlert", "cancelButton", "cancelTxt"},
                                     {"GalleryItemOptionsDialog", "shareButton", nullptr},
                                     {"ParentalControl", "btnCP_7", nullptr},
                                     {"ParentalControl", "policyCheck", nullptr},
                                     {"ParentalControl", "policyButton", nullptr}};
    for (const auto& c : cases) {
        // A new stage for each case, so that no earlier panel lies over the button being tapped.
        display::Stage stage(1024, 768);
        auto panel = clip(c.panel);
        stage.addChild(panel);
        // The label lies over the button and would be hit in its place; with its mouse input off
        // the hit test goes through to the button.
        if (c.label) panel->getChildByName(c.label)->setMouseEnabled(false);
        auto button = panel->getChildByName(c.button);
        // Measured in stage coordinates, as objectUnderPoint expects, so the tap lands in the
        // button's middle wherever the panel puts it.
        display::Rect b = button->getBounds(&stage);
        EXPECT_EQ(stage.objectUnderPoint({b.x + b.width / 2, b.y + b.height / 2}), button.get())
            << c.panel << "." << c.button;
    }
    display::Stage stage(200, 200);
    auto camera = clip("CameraSwitchButton");
    stage.addChild(camera);
    // The clip is moved to the tap point itself, so this also needs its drawing to cover its own
    // origin.
    camera->setPosition(100, 100);
    EXPECT_EQ(stage.objectUnderPoint({100, 100}), camera.get());
}

TEST(AppAssets, ToolbarItemsStandOnTheirLeftEdgeAndCentreLine) {
    for (const char* name : {"HomeButton", "GalleryButton", "AddButton", "StepBackButton", "DeleteButton",
                             "ForParentsButton", "CloseButton"}) {
        auto item = clip(name);
        // Bounds in the item's own coordinates show where the drawing lies around its origin. A
        // button of 60 x 40 must give x 0 and y -20, so that placing it by its origin sets its
        // left edge and its centre line.
        display::Rect b = item->getBounds(item.get());
        EXPECT_NEAR(b.x, 0, 0.5) << name;
        EXPECT_NEAR(b.y + b.height / 2, 0, 0.5) << name;
        // Taps follow the drawn shape: the empty corner of the button's box is not the button.
        display::Stage stage(300, 100);
        stage.addChild(item);
        item->setPosition(10, 50);
        // For a 60 x 40 button at (10, 50) the corner probe is (11, 31) and the centre probe (40,
        // 50). The stage itself is the answer where no object is hit.
        EXPECT_EQ(stage.objectUnderPoint({10 + b.x + 1, 50 + b.y + 1}), &stage) << name;
        EXPECT_EQ(stage.objectUnderPoint({10 + b.width / 2, 50}), item.get()) << name;
    }
}

TEST(AppAssets, ToolsAndDotsAreCentredOnTheirOrigin) {
    for (const char* name :
         {"Collage_tool01", "Collage_tool02", "Collage_tool03", "Collage_tool04", "Collage_tool05",
          "Splatter_tool02", "Poster_tool01", "Poster_tool02", "Poster_tool03", "Bloom_tool01",
          "Bloom_tool02", "Bloom_tool03", "CameraSwitchButton"}) {
        auto tool = clip(name);
        display::Rect b = tool->getBounds(tool.get());
        // A drawing 80 wide has to start at x -40. Code that places such a clip by its origin then
        // gets it centred there, with half a unit of tolerance.
        EXPECT_NEAR(b.x + b.width / 2, 0, 0.5) << name;
        EXPECT_NEAR(b.y + b.height / 2, 0, 0.5) << name;
    }
    // The palette's arrow is aimed by its y: its point is on its own centre line.
    auto panel = clip("SubsetContainer");
    auto arrow = panel->getChildByName("arrow");
    // Taken in the arrow's own coordinates, unlike the check below, which measures the arrow in
    // the panel's coordinates to compare it with the background's position.
    display::Rect a = arrow->getBounds(arrow.get());
    EXPECT_NEAR(a.y + a.height / 2, 0, 0.5);
    auto background = panel->getChildByName("background");
    EXPECT_LT(arrow->getBounds(panel.get()).x, background->x())
        << "the arrow points out of the panel's left side";
}

TEST(AppAssets, IntroRestsOnFrameOneAndEndsOnItsLabelAfterAboutThreeSeconds) {
    auto intro = clip("IntroOrvane");
    const int end = intro->frameOfLabel("end_intro");
    EXPECT_GT(end, 100) << "a debugging build starts at frame 100, before the end";
    // Playing starts at frame 2 and runs at 40 frames a second, so an end label on frame 122 gives
    // 3 seconds. The two limits allow frames 103 to 141.
    const double seconds = (end - 2) / 40.0;
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, 3.5);
    EXPECT_EQ(intro->currentFrame(), 1);
    EXPECT_FALSE(intro->isPlaying());

    display::Stage stage(1024, 768);
    stage.addChild(intro);
    // Starts from frame 2, as the time worked out above assumes.
    intro->gotoAndPlay(2);
    int frames = 0;
    // The limit of 400 frames ends the loop if the label is never reached; the check after it then
    // fails instead of the test hanging.
    while (intro->currentLabel() != "end_intro" && frames < 400) {
        stage.advanceFrame();
        ++frames;
    }
    EXPECT_EQ(intro->currentFrame(), end);
    // Another 60 frames, a second and a half, would carry the clip off its last frame if it did
    // not stop there.
    for (int i = 0; i < 60; ++i) stage.advanceFrame();
    EXPECT_EQ(intro->currentLabel(), "end_intro") << "the intro stays on its last frame";
}

TEST(AppAssets, TileAnimationsRestOnFrameOneAndPlayThroughOnce) {
    for (const char* name : {"Collage", "Bloom", "Poster", "Splatter"}) {
        auto tile = clip(name);
        auto animation = tile->getChildByNameAs<MovieClip>("animation");
        ASSERT_TRUE(animation) << name;
        EXPECT_GT(animation->totalFrames(), 1) << name;
        EXPECT_EQ(animation->currentFrame(), 1) << name;
        EXPECT_FALSE(tile->getChildByNameAs<TextField>("text")->text().empty()) << name;

        display::Stage stage(1024, 768);
        stage.addChild(tile);
        animation->play();
        // Three times the length is more than one pass needs: a clip that looped would still be
        // playing at the end, and the checks below would catch it.
        for (int i = 0; i < 3 * animation->totalFrames(); ++i) stage.advanceFrame();
        EXPECT_EQ(animation->currentFrame(), animation->totalFrames()) << name;
        EXPECT_FALSE(animation->isPlaying()) << name;
    }
}

TEST(AppAssets, ArtistInfoHoldsABiographyAndEveryPaintersFace) {
    auto content = clip("ArtistInfoContent");
    auto face = content->getChildByNameAs<MovieClip>("infoFace");
    ASSERT_TRUE(face);
    for (const char* label : {"collage", "splatter", "poster", "bloom"}) {
        // The face is chosen by frame label, so each painter needs its own label here.
        ASSERT_NO_THROW(face->gotoAndStop(label)) << label;
        // A label can exist on a frame with nothing drawn; empty bounds reveal that.
        EXPECT_FALSE(face->getBounds(face.get()).isEmpty()) << label;
    }
    // About 420 characters of biography fit in the field.
    std::string biography;
    // Adds whole sentences until there are at least 440 characters, and the cut below makes it
    // exactly 440, a small margin over the expected length. The sentence is plain ASCII, so
    // cutting by bytes cannot split a character.
    while (biography.size() < 440)
        biography += "Me gusta pintar caras con ojos grandes y narices de colores. ";
    auto description = content->getChildByNameAs<TextField>("descriptionTxt");
    description->setText(biography.substr(0, 440));
    // Without wrapping the text would stay on one line, and the height check below would pass
    // however long it was.
    EXPECT_TRUE(description->wordWrap());
    EXPECT_LE(description->textHeight(), description->boxHeight());
}

TEST(AppAssets, VersionLineFitsItsField) {
    auto version = clip("ParentsInfoContent")->getChildByNameAs<TextField>("version");
    version->setText("Versión 1.0.0");
    // The version is a single line, so here the width is what has to fit, not the height as in the
    // biography.
    EXPECT_LE(version->textWidth(), version->boxWidth());
}

}  // namespace

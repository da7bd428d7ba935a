/*
 * Checks how the layout shows one palette at a time beside the tool column, and what a choice in a
 * palette sets off. A tap on a tool runs open, which builds a new Subset, wires its signals to the
 * fixture's records and hands it to the layout. Parts picked also go to the canvas layer, so a
 * press in a palette can carry on as a drag on the canvas. The log notes how many sounds had
 * played when each signal came, counted from playsBefore, which a test must set just before the
 * tap it measures.
 */
#include "smudge/controls/SubsetLayout.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/utils/ShapeUtil.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/Tool.h"

namespace smudge::testing {
namespace {

// A painter screen's tools and palettes on a 1024 x 768 tablet: three tools in a column at
// x = 68 from y = 125, 89 apart, opening the eyes, the faces and the colour palettes; the
// collage canvas beneath the palette layout. The panel is 200 x 700 with its body at x = 10.
class SubsetLayoutTest : public CanvasFixture {
public:
    // A copy of this still refers to the same type string, so that string has to outlive the
    // tools' handlers.
    struct Palette {
        const char* id;
        const char* clip;
        const std::string& type;
    };

    void SetUp() override {
        CanvasFixture::SetUp();
        makeCanvas();
        const Palette palettes[] = {{"eyes", "CollageEyes", Subset::TypeDragAndDrop},
                                    {"faces", "CollageFaces", Subset::TypeDragAndDrop},
                                    {"backgroundColors", "CollageColorPicker", Subset::TypeColorPicker}};
        for (int i = 0; i < 3; ++i) {
            // The offset of -20 centres the 40 x 40 square on the tool's origin, so a tool's x and
            // y are its middle: tapTool can tap there and the arrow can be compared with it.
            auto tool = std::make_shared<Tool>(ShapeUtil::GetRectangleSprite(40, 40, 0xFFFFFF, -20, -20),
                                               palettes[i].id);
            tool->soundName = "tool1";
            tool->Create(80);
            tool->setPosition(68, 125 + 89 * i);
            // The handler outlives the local array, so it captures its own copy of the entry.
            const Palette palette = palettes[i];
            tool->Clicked().subscribe([this, palette](const std::shared_ptr<Tool>& t) { open(palette, t); });
            root->addChild(tool);
            tools.push_back(tool);
        }
        layout = std::make_shared<SubsetLayout>();
        root->addChild(layout);
    }

    // What the screen does on a tool tap.
    void open(const Palette& palette, const std::shared_ptr<Tool>& launcher) {
        auto subset = std::make_shared<Subset>(library->createClip(palette.clip), launcher, palette.type);
        subset->onShapePicked.subscribe([this](const std::shared_ptr<display::MovieClip>& part) {
            picked.push_back(part);
            layer->setShape(part);
        });
        subset->onColorPicked.subscribe([this](std::uint32_t color) {
            colors.push_back(color);
            // The sound count is read inside the handler, so the log tells whether a choice was
            // delivered before or after its sound.
            log.push_back("color, plays " + std::to_string(plays() - playsBefore));
        });
        subset->onSizePicked.subscribe([this](int size) {
            sizes.push_back(size);
            log.push_back("size, plays " + std::to_string(plays() - playsBefore));
        });
        subset->onDispose.subscribe(
            [this] { log.push_back("close, plays " + std::to_string(plays() - playsBefore)); });
        // Shown after the signals are wired, so nothing the palette sends from here on is missed.
        layout->showSubset(subset);
    }

    void tapTool(int i) { tap({tools[i]->x(), tools[i]->y()}); }
    // The centre of a named choice of the open palette, on the stage.
    display::Point choice(const std::string& name) const {
        // Needs an open palette: current() is null once it has closed, so a point must be taken
        // before the press that closes it.
        auto bounds = layout->current()->subset()->getChildByName(name)->getBounds(stage.get());
        return bounds.center();
    }
    bool tintedAs(int i, std::uint32_t rgb) const {
        return tools[i]->asset()->colorTransform() == display::ColorTransform::tint(rgb);
    }

    std::vector<std::shared_ptr<Tool>> tools;
    std::shared_ptr<SubsetLayout> layout;
    std::vector<std::shared_ptr<display::MovieClip>> picked;
    std::vector<std::uint32_t> colors;
    std::vector<int> sizes;
    std::vector<std::string> log;
    std::size_t playsBefore = 0;
};

TEST_F(SubsetLayoutTest, APaletteSlidesInBesideTheColumnWithItsArrowLevelWithItsTool) {
    EXPECT_EQ(layout->left(), 136);
    EXPECT_EQ(layout->top(), 69);
    EXPECT_EQ(layout->totalHeight(), 690);

    tapTool(1);
    const auto& container = layout->current()->container();
    EXPECT_EQ(container->parent(), layout.get());
    // The slide starts 25.6 to the right of its resting place, at 161.6 and fully transparent.
    EXPECT_DOUBLE_EQ(container->x(), 136 + 0.025 * 1024);
    EXPECT_EQ(container->alpha(), 0);
    advance(250);
    EXPECT_EQ(container->x(), 136);
    EXPECT_EQ(container->y(), 69);
    EXPECT_EQ(container->alpha(), 1);
    EXPECT_DOUBLE_EQ(container->height(), 690);
    EXPECT_EQ(container->scaleX(), container->scaleY());
    EXPECT_TRUE(tintedAs(1, 0xDBD3C3));
    // The arrow's origin is compared on the stage, since it sits inside a container that is moved
    // and scaled; the second tool is at y = 125 + 89 = 214.
    EXPECT_DOUBLE_EQ(container->getChildByName("arrow")->localToGlobal({0, 0}).y, tools[1]->y());

    // The palette fills the panel's body (10, 0, 200, 700) within the paddings, centred: 40 x 50
    // grown to 192 x 240.
    auto palette = layout->current()->subset()->getBounds(container.get());
    // Measured in the container's own units, before its scaling to 690. The width decides: 192 /
    // 40 = 4.8, and 50 x 4.8 = 240. That leaves 4 on each side of the body, so x is 14, and (672 -
    // 240) / 2 = 216 below the top padding of 14, so y is 230.
    EXPECT_NEAR(palette.x, 14, 1e-9);
    EXPECT_NEAR(palette.width, 192, 1e-9);
    EXPECT_NEAR(palette.y, 14 + (672 - 240) / 2.0, 1e-9);
    EXPECT_NEAR(palette.height, 240, 1e-9);
}

TEST_F(SubsetLayoutTest, TheSameToolClosesItsPaletteAndOpensANewOneNext) {
    tapTool(0);
    // Holding on to the first palette keeps its address from being reused, so the later comparison
    // really tells a new one from the old.
    auto first = layout->current();
    advance(250);
    tapTool(0);
    // The layout lets go of the palette at once; the tool's tint takes until the next advance to
    // return to white.
    EXPECT_EQ(layout->current(), nullptr);
    EXPECT_EQ(layout->numChildren(), 0);
    advance(250);
    EXPECT_TRUE(tintedAs(0, 0xFFFFFF));
    EXPECT_FALSE(tools[0]->selected());

    tapTool(0);
    ASSERT_NE(layout->current(), nullptr);
    EXPECT_NE(layout->current(), first);
    EXPECT_EQ(layout->numChildren(), 1);
    EXPECT_TRUE(tools[0]->selected());

    // Disposing the layout closes it and leaves it usable.
    layout->dispose();
    EXPECT_EQ(layout->numChildren(), 0);
    EXPECT_FALSE(tools[0]->selected());
    tapTool(0);
    EXPECT_EQ(layout->numChildren(), 1);
}

TEST_F(SubsetLayoutTest, AnotherToolSwitchesPalettes) {
    tapTool(0);
    advance(250);
    tapTool(2);
    advance(250);
    EXPECT_TRUE(tintedAs(0, 0xFFFFFF));
    EXPECT_TRUE(tintedAs(2, 0xDBD3C3));
    // The first palette must be gone, not merely covered by the second.
    ASSERT_EQ(layout->numChildren(), 1);
    const auto& container = layout->current()->container();
    EXPECT_EQ(layout->getChildAt(0), container);
    EXPECT_EQ(layout->current()->launcher(), tools[2]);
    EXPECT_DOUBLE_EQ(container->getChildByName("arrow")->localToGlobal({0, 0}).y, tools[2]->y());
}

TEST_F(SubsetLayoutTest, ASwatchDeliversItsColourThenPlaysThenCloses) {
    tapTool(2);
    advance(250);
    playsBefore = plays();
    tap(choice("green"));
    EXPECT_EQ(colors, std::vector<std::uint32_t>{0x00FF00});
    // The colour arrives before any sound, and the close follows after exactly one.
    EXPECT_EQ(log, (std::vector<std::string>{"color, plays 0", "close, plays 1"}));
    EXPECT_EQ(layout->numChildren(), 0);
    advance(250);
    EXPECT_TRUE(tintedAs(2, 0xFFFFFF));
}

TEST_F(SubsetLayoutTest, ASizeChoiceDeliversItsSizeNotItsColourAndThePaletteStaysForTheColour) {
    tapTool(2);
    advance(250);
    playsBefore = plays();
    tap(choice("size3"));
    // The choice named size3 delivers 2.
    EXPECT_EQ(sizes, std::vector<int>{2});
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(layout->numChildren(), 1);
    tap(choice("green"));
    // The size's own sound comes after its delivery and is already counted when the colour
    // arrives; the colour's sound is the second, before the close.
    EXPECT_EQ(log, (std::vector<std::string>{"size, plays 0", "color, plays 1", "close, plays 2"}));
}

TEST_F(SubsetLayoutTest, WhatIsNoClipInAPaletteDoesNothing) {
    tapTool(2);
    advance(250);
    playsBefore = plays();
    // The title is part of the palette but not a movie clip, so the tap must bring no signal, no
    // sound and no close.
    tap(choice("title"));
    EXPECT_TRUE(colors.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(plays(), playsBefore);
    EXPECT_EQ(layout->numChildren(), 1);
}

TEST_F(SubsetLayoutTest, APartPressedInAPaletteArrivesUnderTheFingerAndIsDraggedInTheSameGesture) {
    tapTool(0);
    advance(250);
    auto pressed = layout->current()->subset()->getChildByNameAs<display::MovieClip>("first");
    // Kept here because current() is null after the press, while the palette is still needed to
    // check where the pressed part remains.
    const auto palette = layout->current()->subset();
    const display::Point finger = choice("first");
    playsBefore = plays();
    // The finger goes down and stays down; the checks that follow run before any move or lift.
    stage->pointerDown(finger);

    // At once, before the finger is lifted: a copy of the part under the finger, the palette closed.
    ASSERT_EQ(picked.size(), 1u);
    const auto& copy = picked[0];
    EXPECT_NE(copy, pressed);
    EXPECT_EQ(copy->assetClass(), "CollageEyes_1");
    EXPECT_EQ(layer->children(), std::vector<std::shared_ptr<display::DisplayObject>>{copy});
    EXPECT_EQ(copy->getBounds(stage.get()).center(), finger);
    EXPECT_EQ(log, std::vector<std::string>{"close, plays 1"});
    EXPECT_EQ(layout->numChildren(), 0);
    // The original stays in its palette, which shows that the canvas received a copy and not the
    // part itself.
    EXPECT_EQ(pressed->parent(), palette.get());

    // No second press is sent: the copy has to take over the gesture that began in the palette and
    // keep its centre under the finger.
    stage->pointerMove({500, 400});
    EXPECT_EQ(copy->getBounds(stage.get()).center(), (display::Point{500, 400}));
    // Moving adds nothing to the history; the lift records a single add step, at the final place.
    EXPECT_TRUE(history.empty());
    stage->pointerUp({600, 450});
    EXPECT_EQ(copy->getBounds(stage.get()).center(), (display::Point{600, 450}));
    EXPECT_EQ(history, std::vector<std::string>{HistoryEvent::TypeShapeAddStep});
    EXPECT_TRUE(canvas->state()->dirty());
}

}  // namespace
}  // namespace smudge::testing

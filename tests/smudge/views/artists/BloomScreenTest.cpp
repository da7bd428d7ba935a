/*
 * Checks the flower painter's screen from choosing a flower tool to reopening a saved bouquet. A
 * tap on a tool sets what the next press on the canvas plants, and the length of the press decides
 * how far the flower's head grows. Flowers are then selected by holding them, deleted, stepped
 * back, saved and reopened, also on canvases of other sizes, where they have to keep their spots
 * on the painting. The tests read the flower layer for what is planted and the background layer
 * for where the painting and its vase stand.
 */
#include "smudge/views/artists/BloomScreen.h"

#include "host/audio/SoundChannel.h"
#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/views/artists/PainterFixture.h"

#include <algorithm>
#include <array>

namespace smudge::testing {
namespace {

class BloomScreenTest : public PainterFixture {
protected:
    static std::shared_ptr<BloomLayer> flowersOf(const BloomScreen& screen) {
        return find<BloomLayer>(screen);
    }
    // The head is a child of the flower and carries the size it grew to, while the stem is drawn
    // in the flower's own graphics. The cast to a reference throws std::bad_cast on anything that
    // is no container.
    static std::shared_ptr<display::DisplayObject> headOf(const display::DisplayObject& flower) {
        return dynamic_cast<const display::DisplayObjectContainer&>(flower).getChildByName("flower");
    }
    static std::vector<std::string> flowerClasses(const BloomScreen& screen) {
        std::vector<std::string> out;
        for (const auto& flower : flowersOf(screen)->children()) out.push_back(flower->className());
        return out;
    }

    // In the sky above the fence of the 1024 x 768 picture, where flowers may be planted.
    static constexpr display::Point Sky[] = {{300, 200}, {500, 160}, {700, 220}, {850, 300}};
};

// A press before a tool is chosen plants nothing and leaves the picture unchanged. Choosing 02
// after 01 puts three states side by side: chosen and tinted, let go and back to 0xFFFFFF, and not
// yet touched, which reads 0.
TEST_F(BloomScreenTest, AToolTintsItselfAndChoosesTheFlowerPlantedNext) {
    auto screen = openScreen<BloomScreen>();
    hold(Sky[0], 0.5);
    EXPECT_EQ(flowersOf(*screen)->numChildren(), 0);
    EXPECT_FALSE(canvasOf(*screen)->state()->dirty());

    tap(*toolOf(*screen, "01"));
    tap(*toolOf(*screen, "02"));
    advance(0.3);
    struct Case {
        const char* id;
        bool selected;
        std::uint32_t tint;
    };
    // The one never chosen keeps its drawn look.
    for (const auto& c : {Case{"01", false, 0xFFFFFF}, Case{"02", true, 0xDBD3C3}, Case{"03", false, 0}}) {
        SCOPED_TRACE(c.id);
        auto tool = toolOf(*screen, c.id);
        EXPECT_EQ(tool->selected(), c.selected);
        EXPECT_EQ(tool->asset()->colorTransform().color(), c.tint);
    }
    // Tapped again, it stays chosen.
    tap(*toolOf(*screen, "02"));
    EXPECT_TRUE(toolOf(*screen, "02")->selected());

    tap(Sky[0]);
    EXPECT_EQ(flowerClasses(*screen), std::vector<std::string>{"BloomFlower2"});
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
    tapItem(*screen, "stepBack");
    EXPECT_EQ(flowersOf(*screen)->numChildren(), 0);
}

// The press is split into pointerDown and pointerUp so that the growth tone can be looked at while
// it sounds. Lifting the finger pauses it.
TEST_F(BloomScreenTest, AFlowerPopsAsItIsPlantedAndItsGrowthToneLastsAsLongAsTheHold) {
    auto screen = openScreen<BloomScreen>();
    tap(*toolOf(*screen, "01"));
    stage->pointerDown(Sky[0]);
    ASSERT_TRUE(soundRecord(ActionSounds::Plant));
    EXPECT_FALSE(soundRecord(ActionSounds::Plant)->paused);
    auto growth = soundRecord(ActionSounds::Grow);
    ASSERT_TRUE(growth);
    advance(1.5);
    EXPECT_TRUE(growth->channel->playing());
    stage->pointerUp(Sky[0]);
    EXPECT_FALSE(growth->channel->playing());
    EXPECT_TRUE(sounds().isSoundPaused(ActionSounds::Grow));
    // A press that plants nothing (on the flower just planted) starts no tone either.
    const auto tone = growth->channel;
    hold(Sky[0], 0.5);
    // The same channel as before the press means that the tone was not started anew.
    EXPECT_EQ(soundRecord(ActionSounds::Grow)->channel, tone);
}

// The first and the last of three flowers are deleted in one step, with one sound, and one step
// back restores both. They have to return to their own places in the row: added at the end, they
// would make it read 3, 1, 3 instead of 1, 3, 3.
TEST_F(BloomScreenTest, SelectedFlowersAreDeletedTogetherAndComeBackWithAStepBack) {
    auto screen = openScreen<BloomScreen>();
    tap(*toolOf(*screen, "01"));
    tap(Sky[0]);
    tap(*toolOf(*screen, "03"));
    hold(Sky[1], 1);
    tap(Sky[2]);
    advance(0.2);
    ASSERT_EQ(flowerClasses(*screen),
              (std::vector<std::string>{"BloomFlower1", "BloomFlower3", "BloomFlower3"}));

    EXPECT_FALSE(hasItem(*screen, "delete"));
    // A hold on a flower selects it, where a hold on free sky plants one.
    hold(Sky[0], 0.6);
    EXPECT_TRUE(hasItem(*screen, "delete"));
    hold(Sky[2], 0.6);
    const auto before = plays();
    tapItem(*screen, "delete");
    EXPECT_EQ(flowerClasses(*screen), std::vector<std::string>{"BloomFlower3"});
    EXPECT_FALSE(hasItem(*screen, "delete"));
    EXPECT_EQ(plays(), before + 1);
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Delete shape");

    tapItem(*screen, "stepBack");
    EXPECT_EQ(flowerClasses(*screen),
              (std::vector<std::string>{"BloomFlower1", "BloomFlower3", "BloomFlower3"}));
}

// Scales and places are compared exactly, not nearly, because the canvas has the same size at
// saving and at reopening and no rescaling may creep in. The hold times differ so that the heads
// have different sizes to keep.
TEST_F(BloomScreenTest, ASavedPictureKeepsEachFlowerAndReopensWithItsStemsAndClean) {
    BloomScreen::registerScreen();
    auto screen = openScreen<BloomScreen>();
    const std::pair<const char*, double> planted[] = {{"01", 0.1}, {"02", 1.2}, {"03", 2.2}, {"02", 0.6}};
    for (std::size_t i = 0; i < std::size(planted); ++i) {
        tap(*toolOf(*screen, planted[i].first));
        hold(Sky[i], planted[i].second);
    }
    std::vector<ShapeSpec> onCanvas;
    for (const auto& flower : flowersOf(*screen)->children())
        onCanvas.emplace_back(flower->className(), headOf(*flower)->scaleX(), flower->x(), flower->y());
    // Held for 1.2 s, a head has grown to double and shrunk back a little; for 2.2 s, below its size.
    EXPECT_GT(onCanvas[1].scale, 1.5);
    EXPECT_LT(onCanvas[2].scale, 1);
    const auto bouquet = capture(*screen);

    const auto list = saveOnTheWayHome(*screen, "Mis flores");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->screen, "BloomScreen");
    auto record = store->getObject(list[0]->id).record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->backgroundColor, -1);
    ASSERT_EQ(record->shapes.size(), onCanvas.size());
    for (std::size_t i = 0; i < onCanvas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record->shapes[i]->qualifiedName, onCanvas[i].qualifiedName);
        EXPECT_EQ(record->shapes[i]->scale, onCanvas[i].scale);
        EXPECT_EQ(record->shapes[i]->x, onCanvas[i].x);
        EXPECT_EQ(record->shapes[i]->y, onCanvas[i].y);
    }

    // The id in the arguments opens the stored picture; with no arguments a new one starts. The
    // screen has to be registered before the registry can open it.
    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::BloomScreen, *navigator(), {list[0]->id}));
    auto reopened = current<BloomScreen>();
    ASSERT_TRUE(reopened);
    advance(2);
    auto flowers = flowersOf(*reopened);
    ASSERT_EQ(flowers->numChildren(), int(onCanvas.size()));
    for (int i = 0; i < flowers->numChildren(); ++i) {
        SCOPED_TRACE(i);
        auto flower = std::dynamic_pointer_cast<display::MovieClip>(flowers->getChildAt(i));
        EXPECT_EQ(flower->className(), onCanvas[i].qualifiedName);
        EXPECT_EQ(headOf(*flower)->scaleX(), onCanvas[i].scale);
        EXPECT_EQ(headOf(*flower)->scaleY(), onCanvas[i].scale);
        EXPECT_EQ(flower->x(), onCanvas[i].x);
        EXPECT_EQ(flower->y(), onCanvas[i].y);
        // The stem starts at the top of the vase.
        const display::Rect vase = find<BloomBackgroundLayer>(*reopened)->vaseBounds();
        // The stem's bounds count from the flower's own origin. For a flower left of the vase, the
        // stem's right end is the one in the vase: with the flower at 300 and the vase's middle at
        // 500, stem.right() must be about 200. For a flower on the other side it is the left end,
        // at a negative x.
        const display::Rect stem = flower->graphics().bounds();
        EXPECT_NEAR(flower->x() + (flower->x() < vase.center().x ? stem.right() : stem.left()),
                    vase.center().x, 2);
        EXPECT_NEAR(flower->y() + stem.bottom(), vase.y, 2);
    }
    // The same petal colours: the bouquet comes back pixel for pixel.
    EXPECT_TRUE(capture(*reopened) == bouquet);
    EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
    EXPECT_FALSE(hasItem(*reopened, "stepBack"));
    // No flower is chosen yet on a reopened picture.
    for (const auto& tool : toolsOf(*reopened)) EXPECT_FALSE(tool->selected());
    tap({850, 160});
    EXPECT_EQ(flowers->numChildren(), int(onCanvas.size()));
}

// Places and head sizes are taken in widths of the vase, so they do not depend on how large the
// painting is drawn. A flower 300 to the right of the edge of a vase 100 wide gives 3; where the
// vase is 150 wide, it must stand 450 from that edge.
TEST_F(BloomScreenTest, OnAScreenOfAnotherSizeFlowersStayWhereTheyStoodOnThePainting) {
    BloomScreen::registerScreen();
    auto screen = openScreen<BloomScreen>();
    tap(*toolOf(*screen, "02"));
    for (const auto& at : Sky) hold(at, 0.3);
    // Each flower against the vase: where it stands and how big its head is.
    auto againstVase = [](const BloomScreen& on) {
        const display::Rect vase = find<BloomBackgroundLayer>(on)->vaseBounds();
        std::vector<std::array<double, 3>> out;
        for (const auto& flower : flowersOf(on)->children())
            out.push_back({(flower->x() - vase.x) / vase.width, (flower->y() - vase.y) / vase.width,
                           headOf(*flower)->scaleX() / vase.width});
        return out;
    };
    const auto saved = againstVase(*screen);
    const auto list = saveOnTheWayHome(*screen, "Jardín");
    ASSERT_EQ(list.size(), 1u);

    for (const DeviceSetup& other : {DeviceSetup{800, 600}, DeviceSetup{1280, 800}}) {
        SCOPED_TRACE(other.width);
        // The device changes but the store has to live on, since the picture is opened below by
        // the id it was saved under.
        start(other, true);
        BloomScreen::registerScreen();
        auto reopened = openScreen<BloomScreen>(list[0]->id);
        const auto now = againstVase(*reopened);
        ASSERT_EQ(now.size(), saved.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(now[i][k], saved[i][k], 1e-6) << i << "," << k;
        // A new picture brings the painting of a new picture back, covering the canvas.
        tapItem(*reopened, "startNew");
        advance(0.5);
        auto background = find<BloomBackgroundLayer>(*reopened);
        const display::Rect& area = canvasOf(*reopened)->defaultBounds();
        // The place reckoned for the bare canvas, to hold against the one the painting has now. A
        // reopened picture may place its painting differently, to keep the flowers on their spots.
        const auto fresh = background->placementIn({0, 0, area.width, area.height});
        EXPECT_EQ(background->placement().scaleX, fresh.scaleX);
        EXPECT_EQ(background->placement().x, fresh.x);
        EXPECT_EQ(background->placement().y, fresh.y);
        EXPECT_EQ(flowersOf(*reopened)->numChildren(), 0);
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(BloomScreenTest, APictureOfAWiderCanvasComesWholeWithThePaintingItWasPlantedOn) {
    // Saved before the painting's place was kept, on a canvas twice as wide as this one: its
    // painting covered that canvas. A flower stood at (700, 200) of the painting, and one at the
    // far left of that canvas.
    BloomScreen::registerScreen();
    auto screen = openScreen<BloomScreen>();
    auto background = find<BloomBackgroundLayer>(*screen);
    // Kept by value, because it is used again after this screen has been popped.
    const display::Rect area = canvasOf(*screen)->defaultBounds();
    const display::Rect wide{0, 0, area.width * 2, area.height};
    const auto then = background->placementIn(wide);
    navigator()->popToRoot();
    advance(1);
    // Built by hand, so that the canvas size can be chosen and the painting's place left out.
    auto record = std::make_shared<ShapeCanvasSnapshot>();
    record->init();
    record->canvasWidth = wide.width;
    record->canvasHeight = wide.height;
    record->shapes.push_back(std::make_shared<ShapeSpec>("BloomFlower1", 1, then.x + 700 * then.scaleX,
                                                         then.y + 200 * then.scaleY));
    record->shapes.push_back(std::make_shared<ShapeSpec>("BloomFlower2", 1, 10, 200));
    store->saveObject(record->id, StoredValue(record));

    screen = openScreen<BloomScreen>(record->id);
    background = find<BloomBackgroundLayer>(*screen);
    const auto now = background->placement();
    EXPECT_NEAR(now.scaleX, then.scaleX / 2, 1e-9);  // halved to fit the width, bands above and below
    // The old canvas fits by the smaller of 1/2 across and 1 down, so painting and flowers shrink
    // together by 1/2. The first flower keeps its point (700, 200) on the painting, and the one
    // saved at x = 10 lands at 10 / 2 = 5, with no shift across.
    auto flowers = flowersOf(*screen);
    ASSERT_EQ(flowers->numChildren(), 2);
    const auto first = flowers->getChildAt(0);
    EXPECT_NEAR((first->x() - now.x) / now.scaleX, 700, 1e-6);
    EXPECT_NEAR((first->y() - now.y) / now.scaleY, 200, 1e-6);
    EXPECT_NEAR(flowers->getChildAt(1)->x(), 5, 1e-6);
    // A press in the band above the painting plants there too.
    tap(*toolOf(*screen, "01"));
    tap(canvasOf(*screen)->localToGlobal({area.width / 2, 2}));
    EXPECT_EQ(flowers->numChildren(), 3);
}

// Which colours the flower gets is left open: the test asks only that there are five and that each
// comes from the palette.
TEST_F(BloomScreenTest, AFlowerSavedWithoutItsColoursReopensWithNewOnes) {
    BloomScreen::registerScreen();
    const std::string id = storePicture(-1, {ShapeSpec("BloomFlower1", 1, 500, 200)});
    auto screen = openScreen<BloomScreen>(id);
    auto flowers = flowersOf(*screen);
    ASSERT_EQ(flowers->numChildren(), 1);
    const auto colors = flowers->savedColorsOf(*flowers->getChildAt(0));
    ASSERT_EQ(colors.size(), 5u);
    const auto& palette = BloomLayer::petalColors();
    for (auto color : colors) EXPECT_NE(std::find(palette.begin(), palette.end(), color), palette.end());
}

// Opened with no arguments, the screen starts a new picture. The 2 s let its entrance run out
// before flowers and tools are counted.
TEST_F(BloomScreenTest, TheHomeTileOpensANewBloomPicture) {
    BloomScreen::registerScreen();
    navigator()->push<ProbeScreen>();
    ASSERT_TRUE(ScreenRegistry::open(ScreenRegistry::BloomScreen, *navigator()));
    auto screen = current<BloomScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->trackingName(), "Bloom");
    advance(2);
    EXPECT_EQ(flowersOf(*screen)->numChildren(), 0);
    EXPECT_EQ(toolsOf(*screen).size(), 3u);
    EXPECT_EQ(find<BloomBackgroundLayer>(*screen)->numChildren(), 1);
}

}  // namespace
}  // namespace smudge::testing

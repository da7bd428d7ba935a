/*
 * Checks how KestrelDialogService fits, animates, stacks and dismisses dialogs on a layer of its
 * own. Each test starts with that layer above a screen that counts clicks, so a tap the dialogs
 * let through shows up in screenTaps. Presenting puts a background and the panel on the layer; a
 * close signal takes the panel away, and the background goes with the last dialog. Panel positions
 * are converted to stage points before tapping, and the clock is advanced first where an entry
 * animation is running.
 */
#include "kestrel/dialogs/KestrelDialogService.h"

#include "kestrel/ShellFixture.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/PanelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace test;

class KestrelDialogServiceTest : public ShellFixture {
protected:
    // The base has to run first, because startService puts its sprites on the root made there.
    void SetUp() override {
        ShellFixture::SetUp();
        startService();
    }

    // The dialog layer over a screen that counts the taps reaching it.
    void startService() {
        // Clears the layers that Kestrel::init added, and also lets a test start over after
        // measuring another device.
        root->removeChildren();
        layer = std::make_shared<display::Sprite>();
        screen = std::make_shared<display::Sprite>();
        screen->graphics().beginFill(0x000000);
        // Larger than the devices measured here, so a tap that gets past the dialog layer lands on
        // the screen.
        screen->graphics().drawRect(0, 0, 2048, 2048);
        screen->addEventListener(display::EventType::Click, [this](display::Event&) { ++screenTaps; });
        root->addChild(screen);
        root->addChild(layer);
        service = std::make_shared<KestrelDialogService>(layer);
    }

    std::shared_ptr<Dialog> dialog(Panel& panel) {
        return std::make_shared<Dialog>(panel.view, "message", "Sí", "No");
    }

    // The background is the layer's lowest child. An empty layer and a hidden background both
    // count as not shown.
    bool backgroundShown() const { return layer->numChildren() > 0 && layer->getChildAt(0)->visible(); }

    std::shared_ptr<display::Sprite> layer;
    std::shared_ptr<display::Sprite> screen;
    std::shared_ptr<KestrelDialogService> service;
    int screenTaps = 0;
};

TEST_F(KestrelDialogServiceTest, PanelIsFittedToItsShareOfTheHeight) {
    struct Case {
        int width, height;
        double dpi;
        double heightPercent;
        double expectedHeight;
    };
    // On the tablet 0.36 x 768 = 276.48; on the phone the share becomes 0.46, and 0.46 x 480 =
    // 220.8. The panel is twice as wide as high, so a share of 0.9 would need 691.2 x 1382.4. The
    // width of 1024 limits it to 512 high.
    const Case cases[] = {
        {1024, 768, 132, 0.36, 276.48},  // tablet
        {800, 480, 160, 0.36, 220.8},    // phone: a tenth more
        {1024, 768, 132, 0.6, 460.8},
        {1024, 768, 132, 0.9, 512},  // then the device width holds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " high, " + std::to_string(c.heightPercent));
        auto device = measureDevice(c.width, c.height, c.dpi);
        startService();
        Panel panel;
        // Passing false leaves out the entry animation, so the final bounds can be read at once.
        auto presented = service->presentDialog(dialog(panel), 0x000000, 0.4, false, c.heightPercent);
        auto bounds = panel.view->getBounds(layer.get());
        EXPECT_NEAR(bounds.height, c.expectedHeight, 1e-9);
        EXPECT_NEAR(bounds.width, 2 * c.expectedHeight, 1e-9);
        EXPECT_NEAR(bounds.center().x, c.width / 2.0, 1e-9);
        EXPECT_NEAR(bounds.center().y, c.height / 2.0, 1e-9);
        presented->onClose().dispatch();
    }
}

TEST_F(KestrelDialogServiceTest, SecondDialogFromTheFirstOnesResultKeepsTheBackground) {
    Panel firstPanel(true), secondPanel;
    std::vector<std::string> said;
    std::shared_ptr<Dialog> second;
    auto first = service->presentDialog(dialog(firstPanel));
    first->onResult().subscribe([&](bool ok, std::optional<std::string> name) {
        said.push_back("first " + std::to_string(ok) + " " + name.value_or("-"));
        EXPECT_EQ(firstPanel.view->parent(), layer.get());  // still there while answering
        // Presented from inside the first dialog's answer, before that dialog has closed. The
        // close that follows must therefore remove only the first panel and leave the background
        // and the current dialog to the second.
        second = service->presentDialog(dialog(secondPanel));
        second->onClose().subscribe([&] { said.push_back("second closed"); });
    });
    first->onClose().subscribe([&] { said.push_back("first closed"); });
    EXPECT_TRUE(backgroundShown());
    EXPECT_EQ(service->currentDialog(), first);
    // The panel enters from below its resting place, so the button is located only after it has
    // settled.
    advance(0.25);

    firstPanel.userInput->setText("Sol");
    auto ok = firstPanel.view->localToGlobal({30, 160});
    tap(ok.x, ok.y);
    // std::to_string turns the bool into 1. The result comes before the close.
    EXPECT_EQ(said, (std::vector<std::string>{"first 1 Sol", "first closed"}));
    EXPECT_EQ(firstPanel.view->parent(), nullptr);
    EXPECT_TRUE(backgroundShown());
    EXPECT_EQ(service->currentDialog(), second);
    EXPECT_EQ(screenTaps, 0);

    // Gives the second panel time to settle, and the service time to dispose of the first dialog.
    advance(0.25);
    EXPECT_EQ(first->view(), nullptr);  // disposed by the service
    auto cancel = secondPanel.view->localToGlobal({290, 160});
    tap(cancel.x, cancel.y);
    EXPECT_EQ(said.back(), "second closed");
    EXPECT_FALSE(backgroundShown());
    EXPECT_EQ(service->currentDialog(), nullptr);
    advance(0.1);
    EXPECT_EQ(second->view(), nullptr);
}

TEST_F(KestrelDialogServiceTest, TapOutsideClosesWithoutAnAnswer) {
    Panel panel;
    int results = 0, closes = 0;
    // The last argument lets a tap outside the panel close it. At a share of 0.6 the panel is
    // 921.6 x 460.8 and starts at 51.2, 153.6, so the point 5, 5 lies outside.
    auto presented = service->presentDialog(dialog(panel), 0x000000, 0.4, true, 0.6, true);
    presented->onResult().subscribe([&](bool, std::optional<std::string>) { ++results; });
    presented->onClose().subscribe([&] { ++closes; });
    advance(0.25);

    auto onPanel = panel.view->localToGlobal({200, 30});
    tap(onPanel.x, onPanel.y);
    EXPECT_EQ(closes, 0);

    tap(5, 5);
    EXPECT_EQ(closes, 1);
    // Dismissing this way sends only the close signal, so callers waiting for a result hear
    // nothing.
    EXPECT_EQ(results, 0);
    // The tap that closes the dialog is used up and does not also click the screen underneath.
    EXPECT_EQ(screenTaps, 0);
    EXPECT_FALSE(backgroundShown());

    // Listening has stopped with it: the background is gone and taps reach the screen again.
    tap(5, 5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(KestrelDialogServiceTest, TapOutsideClosesTheNewestDialog) {
    Panel olderPanel, newerPanel;
    // Only the older dialog asks for closing by outside taps, yet the tap closes the newer one:
    // the listening applies to whichever dialog is current.
    auto older = service->presentDialog(dialog(olderPanel), 0x000000, 0.4, false, 0.36, true);
    auto newer = service->presentDialog(dialog(newerPanel), 0x000000, 0.4, false, 0.36, false);
    tap(5, 5);
    EXPECT_EQ(newerPanel.view->parent(), nullptr);
    EXPECT_EQ(olderPanel.view->parent(), layer.get());
    EXPECT_TRUE(backgroundShown());
}

TEST_F(KestrelDialogServiceTest, AnimatesInFromBelow) {
    Panel panel;
    service->presentDialog(dialog(panel));
    // The panel is centred: (768 - 276.48) / 2 = 245.76. It starts 50 lower, at 295.76, and fully
    // transparent.
    const double restY = (768 - 276.48) / 2;
    EXPECT_EQ(panel.view->alpha(), 0);
    EXPECT_NEAR(panel.view->y(), restY + 50, 1e-9);
    // Bitmap caching is on only while the panel moves.
    EXPECT_TRUE(panel.view->cacheAsBitmap());
    advance(0.25);
    EXPECT_EQ(panel.view->alpha(), 1);
    EXPECT_NEAR(panel.view->y(), restY, 1e-9);
    EXPECT_FALSE(panel.view->cacheAsBitmap());
}

TEST_F(KestrelDialogServiceTest, ContainerVisibilityHidesEverythingAndKeepsItPresented) {
    Panel panel;
    auto presented = service->presentDialog(dialog(panel), 0x000000, 0.4, false);
    service->setContainerVisible(false);
    // Hiding acts on the layer as a whole; the dialog stays current and its panel stays attached,
    // so showing it again needs no new presentation.
    EXPECT_FALSE(layer->visible());
    service->setContainerVisible(true);
    EXPECT_TRUE(backgroundShown());
    EXPECT_EQ(panel.view->parent(), layer.get());
    EXPECT_EQ(service->currentDialog(), presented);
}

// Answers and closes by itself, as the picture options do.
class Plain final : public IDialog {
public:
    signals::Signal<bool, std::optional<std::string>>& onResult() override { return result; }
    signals::Signal<>& onClose() override { return close; }
    const std::optional<std::string>& okText() const override { return none; }
    const std::optional<std::string>& cancelText() const override { return none; }
    const std::optional<std::string>& message() const override { return none; }
    const std::optional<std::string>& title() const override { return none; }
    signals::Signal<bool, std::optional<std::string>> result;
    signals::Signal<> close;
    // A member because the accessors return references, which must outlive the call.
    std::optional<std::string> none;
};

TEST_F(KestrelDialogServiceTest, OnlyADialogWithAViewCanBePresented) {
    EXPECT_THROW(service->presentDialog(std::make_shared<Plain>()), std::invalid_argument);
    // The refusal comes before anything is added, so not even a background is left on the layer.
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(service->currentDialog(), nullptr);
}

}  // namespace
}  // namespace kestrel

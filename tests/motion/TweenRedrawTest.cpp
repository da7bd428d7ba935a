#include "motion/Juggler.h"

#include "display/Shape.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <memory>

namespace {

// A tween that moves, fades, grows and tints a square: every frame draws again only around the
// square and looks as a full redraw would.
TEST(TweenRedraw, EachFrameOfATweenRedrawsOnlyAroundTheObject) {
    display::Stage stage(400, 300);
    stage.setCheckRedraw(true);
    auto ground = std::make_shared<display::Shape>();
    ground->graphics().beginFill(0xEEDDCC);
    ground->graphics().drawRect(0, 0, 400, 300);
    ground->graphics().endFill();
    stage.addChild(ground);
    auto square = std::make_shared<display::Shape>();
    square->graphics().beginFill(0x336699);
    square->graphics().drawRect(0, 0, 20, 20);
    square->graphics().endFill();
    square->setPosition(50, 50);
    stage.addChild(square);
    stage.render();

    motion::Juggler juggler;
    juggler.to(square, 0.5, motion::TweenVars().x(150).alpha(0.3).scale(1.5).tint(0xFF0000));
    for (int frame = 0; frame < 20; ++frame) {
        juggler.advance(25);
        stage.render();
        ASSERT_FALSE(stage.redrawFailure()) << *stage.redrawFailure();
        std::int64_t area = 0;
        for (const QRect& r : stage.redrawnRects()) area += std::int64_t(r.width()) * r.height();
        // Where it was and where it is: two squares of at most 30 pixels and a few steps apart.
        EXPECT_GT(area, 0) << "frame " << frame;
        EXPECT_LE(area, 45 * 35) << "frame " << frame;
    }
    // At its end nothing moves: nothing is drawn.
    juggler.advance(25);
    stage.render();
    EXPECT_TRUE(stage.redrawnRects().empty());
}

}  // namespace

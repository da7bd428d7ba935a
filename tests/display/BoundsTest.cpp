/*
 * Checks how sizes and positions pass through nested display objects. Small trees of sprites and
 * shapes are given positions, scales and rotations, and the bounds and points are then compared
 * with values worked out by hand. Bounds depend on the space they are asked for in, while width
 * and height are measured in the parent's space and are set by changing the scale.
 */
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace display;

namespace {

// The offset is part of the drawing and the shape itself stays at position (0, 0), so its bounds
// in its own space start at x and y.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-6);
    EXPECT_NEAR(r.y, want.y, 1e-6);
    EXPECT_NEAR(r.width, want.width, 1e-6);
    EXPECT_NEAR(r.height, want.height, 1e-6);
}

}  // namespace

// outer (scaled 2, at 10,20) > inner (scaled 0.5 x 3, at 5,5) > a 10 x 10 box at (2,4).
TEST(Bounds, NestedScaledContainers) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto shape = box(2, 4, 10, 10);
    outer->addChild(inner);
    inner->addChild(shape);
    outer->setPosition(10, 20);
    outer->setScale(2);
    inner->setPosition(5, 5);
    inner->setScaleX(0.5);
    inner->setScaleY(3);

    struct Case {
        const char* what;
        const DisplayObject* object;
        // A null space asks for coordinates on the root, with the outermost object's own position
        // and scale applied.
        const DisplayObject* space;
        Rect want;
    };
    // In outer the box starts at x 2 * 0.5 + 5 = 6 and y 4 * 3 + 5 = 17, and measures 5 x 30. On
    // the root that becomes 6 * 2 + 10 = 22 and 17 * 2 + 20 = 54, with size 10 x 60. The last case
    // runs the other way, through the inverse transforms, and returns to the box as drawn.
    const Case cases[] = {
        {"shape in itself", shape.get(), shape.get(), {2, 4, 10, 10}},
        {"shape in inner", shape.get(), inner.get(), {2, 4, 10, 10}},
        {"shape in outer", shape.get(), outer.get(), {6, 17, 5, 30}},
        {"inner in outer", inner.get(), outer.get(), {6, 17, 5, 30}},
        {"shape on the root", shape.get(), nullptr, {22, 54, 10, 60}},
        {"outer in shape", outer.get(), shape.get(), {2, 4, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(c.object->getBounds(c.space), c.want);
    }
    EXPECT_NEAR(inner->width(), 5, 1e-6);
    EXPECT_NEAR(inner->height(), 30, 1e-6);
    EXPECT_NEAR(outer->width(), 10, 1e-6);
    EXPECT_NEAR(outer->height(), 60, 1e-6);
}

TEST(Bounds, SettingWidthAndHeightChangesScale) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    child->addChild(box(0, 0, 40, 20));
    parent->setScale(2);
    child->setWidth(100);
    child->setHeight(10);
    // The content is 40 x 20, so the scales become 100 / 40 = 2.5 and 10 / 20 = 0.5. The parent's
    // scale of 2 plays no part.
    EXPECT_NEAR(child->scaleX(), 2.5, 1e-9);
    EXPECT_NEAR(child->scaleY(), 0.5, 1e-9);
    EXPECT_NEAR(child->width(), 100, 1e-9);
    // The parent's scale is outside: its width shows it.
    EXPECT_NEAR(parent->width(), 200, 1e-9);
}

TEST(Bounds, RotatedChildAndStrokes) {
    auto parent = std::make_shared<Sprite>();
    auto child = box(0, 0, 20, 10);
    parent->addChild(child);
    child->setRotation(90);
    // With y pointing down, a quarter turn takes (x, y) to (-y, x). The 20 x 10 box then covers x
    // from -10 to 0 and y from 0 to 20.
    expectRect(child->getBounds(parent.get()), {-10, 0, 10, 20});

    auto stroked = std::make_shared<Shape>();
    stroked->graphics().lineStyle(4, 0);
    stroked->graphics().moveTo(0, 0);
    stroked->graphics().lineTo(10, 0);
    Rect b = stroked->getBounds(stroked.get());
    EXPECT_NEAR(b.height, 4, 0.01);
    EXPECT_NEAR(b.width, 14, 0.01);  // round caps reach half the thickness beyond each end
}

TEST(Bounds, LocalAndGlobalPoints) {
    Stage stage(200, 100);
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    stage.addChild(a);
    a->addChild(b);
    a->setPosition(50, 10);
    a->setScale(2);
    b->setPosition(5, 5);
    // In a the point is (1 + 5, 1 + 5) = (6, 6). Doubled and moved by (50, 10) it is (62, 22) on
    // the stage, and globalToLocal must undo the same steps.
    Point g = b->localToGlobal({1, 1});
    EXPECT_DOUBLE_EQ(g.x, 62);
    EXPECT_DOUBLE_EQ(g.y, 22);
    Point l = b->globalToLocal(g);
    EXPECT_NEAR(l.x, 1, 1e-9);
    EXPECT_NEAR(l.y, 1, 1e-9);
}

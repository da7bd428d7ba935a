/*
 * Checks that a stage repaints enough after a change, and little more than that. A test renders
 * once to settle the stage, changes something and renders again; redrawnRects then tells how much
 * was painted, and redrawFailure whether the result differs from a full redraw, which needs
 * setCheckRedraw turned on. Scene supplies a stage with many kinds of objects for this. The last
 * tests feed rectangles straight to a DirtyRegion and use QRegion as the exact measure of what
 * they cover.
 */
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/DirtyRegion.h"
#include "display/MovieClip.h"
#include "display/PageView.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "display/VectorDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace display;

namespace {

// The rectangle is drawn from the shape's own origin and placed by its position, so scaling a box
// leaves its top left corner where it was.
std::shared_ptr<Shape> box(std::uint32_t rgb, double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Adds up the rectangles as they are, so a pixel in two of them counts twice. That can only make
// the upper limits below stricter. The cast comes before the product to keep it in 64 bits.
std::int64_t redrawnArea(const Stage& stage) {
    std::int64_t area = 0;
    for (const QRect& r : stage.redrawnRects()) area += std::int64_t(r.width()) * r.height();
    return area;
}

// A 300 x 200 stage with a striped ground, a blurred disc, a picture scaled twice, a text, a
// two-frame clip and a masked group: something of every kind, apart and overlapping.
struct Scene {
    Stage stage{300, 200};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Shape> square = box(0xCC3333, 40, 40, 20, 20);
    std::shared_ptr<BitmapData> pixels = std::make_shared<BitmapData>(40, 30, true, 0xFF3366CC);
    // Members are initialised in the order they are declared, so `pixels` has to stand above this
    // line. Tests draw into `pixels` to change what the picture shows.
    std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(pixels);
    std::shared_ptr<TextField> text = std::make_shared<TextField>();
    std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>();
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    // Covers 200 to 240 across and 120 to 160 down, inside the group's 60 x 60 box, so that just
    // this 40 x 40 part of the group shows.
    std::shared_ptr<Shape> groupMask = box(0, 200, 120, 40, 40);

    Scene() {
        stage.setCheckRedraw(true);
        // Six stripes of 50 fill the width of 300. They are children 0 to 5 of the root, which the
        // swap case relies on when it takes child 5 as the last stripe.
        for (int i = 0; i < 6; ++i) root->addChild(box(i % 2 ? 0xEEEEDD : 0xDDEEEE, i * 50, 0, 50, 200));
        root->addChild(square);
        picture->setName("picture");
        // The failure message is searched for this name and for the position (120, 20), so a
        // change to either has to be made there as well.
        picture->setPosition(120, 20);
        picture->setScale(2);
        root->addChild(picture);
        text->setBox(120, 30);
        text->setText("Hola");
        text->setPosition(20, 150);
        root->addChild(text);
        clip->setFrames(
            {{{box(0x119911, 0, 0, 10, 10)}, "one", {}}, {{box(0x991199, 5, 5, 15, 15)}, "two", {}}});
        // The two frames draw at 0 to 10 and at 5 to 20, so a change of frame touches 20 x 20
        // pixels from (250, 20).
        clip->setPosition(250, 20);
        root->addChild(clip);
        group->addChild(box(0x2222AA, 190, 110, 60, 60));
        group->addChild(groupMask);
        group->setMask(groupMask);
        root->addChild(group);
        stage.addChild(root);
        // Paints the whole stage once, so that the next render has nothing but the tested change
        // to cover.
        stage.render();
    }
};

TEST(Redraw, EachKindOfChangeRedrawsOnlyWhereItWasAndIsAndMatchesAFullRedraw) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::int64_t mostPixels;  // what the change covers, with a pixel or two of margin
    };
    // The limits are the area before and after, plus a small margin. The move spans 40 to 65 and
    // 40 to 62, so 25 x 22 becomes 26 x 25. The moved mask spans 200 to 255 across, 55 x 40, and
    // becomes 58 x 43. The text cases allow the whole box of the field.
    const Case cases[] = {
        {"move", [](Scene& s) { s.square->setPosition(45, 42); }, 26 * 25},
        {"scale", [](Scene& s) { s.square->setScale(1.5); }, 33 * 33},
        {"alpha", [](Scene& s) { s.square->setAlpha(0.4); }, 23 * 23},
        {"visibility", [](Scene& s) { s.square->setVisible(false); }, 23 * 23},
        {"filter with its spread",
         [](Scene& s) {
             // The limit of 45 leaves about 12 pixels for the blur on either side of the 20 pixel
             // square.
             s.square->setFilters({BlurFilter{8, 8, 2}});
         },
         45 * 45},
        {"colour transform", [](Scene& s) { s.square->setColorTransform(ColorTransform::tint(0x00FF00)); },
         23 * 23},
        {"child added", [](Scene& s) { s.root->addChild(box(0x000000, 100, 100, 10, 10)); }, 13 * 13},
        {"child removed", [](Scene& s) { s.root->removeChild(*s.square); }, 23 * 23},
        // the square and the last background stripe, 50 x 200
        {"children swapped", [](Scene& s) { s.root->swapChildren(*s.square, *s.root->getChildAt(5)); },
         23 * 23 + 53 * 203},
        {"bitmap draw",
         [](Scene& s) {
             s.pixels->fillRect({2, 2, 3, 3}, 0xFFFFFF00);
         },
         // three picture pixels and their neighbours, twice as large on the stage
         14 * 14},
        {"text edit", [](Scene& s) { s.text->setText("Hola, niña"); }, 123 * 33},
        {"text box grown", [](Scene& s) { s.text->setBox(200, 40); }, 203 * 43},
        {"movie clip frame", [](Scene& s) { s.clip->gotoAndStop(2); }, 23 * 23},
        {"mask moved", [](Scene& s) { s.groupMask->setX(215); }, 58 * 43},
        {"cached group's content",
         [](Scene& s) {
             // Turning the cache on is rendered here, within the change, so that it is not
             // measured; what remains is the new alpha of the child. The limit follows the 40 x 40
             // mask, not the 60 x 60 box behind it.
             s.group->setCacheAsBitmap(true);
             s.stage.render();
             std::static_pointer_cast<Shape>(s.group->getChildAt(0))->setAlpha(0.5);
         },
         43 * 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so that no earlier change can add to the area measured.
        Scene scene;
        c.change(scene);
        scene.stage.render();
        // The text after << is evaluated only when the expectation fails, so an absent failure is
        // never dereferenced.
        EXPECT_FALSE(scene.stage.redrawFailure()) << *scene.stage.redrawFailure();
        EXPECT_GT(redrawnArea(scene.stage), 0);
        EXPECT_LE(redrawnArea(scene.stage), c.mostPixels);
    }
}

TEST(Redraw, AFrameWithNothingChangedDrawsNothing) {
    Scene scene;
    // Taken after the scene's first render, so that the count must stand still over a frame with
    // no change.
    const auto drawn = scene.stage.framesDrawn();
    scene.stage.advanceFrame();
    scene.stage.render();
    EXPECT_TRUE(scene.stage.redrawnRects().empty());
    EXPECT_EQ(scene.stage.framesDrawn(), drawn);
    // A change hidden under an invisible parent shows nowhere.
    scene.group->setVisible(false);
    // Hiding the group does need a redraw. It is painted here, or it would still be due in the
    // render that must draw nothing.
    scene.stage.render();
    auto hiddenChild = std::static_pointer_cast<Shape>(scene.group->getChildAt(0));
    hiddenChild->setX(10);
    scene.stage.render();
    EXPECT_TRUE(scene.stage.redrawnRects().empty());
}

TEST(Redraw, ABitmapDrawTouchesOnlyTheDab) {
    auto data = std::make_shared<BitmapData>(400, 300, true, 0);
    Rect touched;
    // Keeps the first rectangle of the latest notice, in the pixels of the bitmap.
    data->changed.subscribe([&](const std::vector<Rect>& rects) { touched = rects.front(); });
    auto dab = box(0xFF0000, 0, 0, 10, 10);
    dab->setFilters({BlurFilter{4, 4, 1}});
    const Matrix at = Matrix::translation(100, 50);
    data->draw(*dab, &at);
    // The dab, its blur's spread and a pixel for edges.
    EXPECT_GE(touched.x, 100 - 5);
    EXPECT_LE(touched.right(), 110 + 5);
    EXPECT_GT(data->getPixel32(105, 55) >> 24, 0u);
    // The dab lands on 100 to 110 across and 50 to 60 down. The checks above bound just the left
    // and right edges; the area also keeps the height in check, with 6 pixels allowed on each side
    // of 10.
    EXPECT_LE(touched.width * touched.height, 22 * 22);
}

TEST(Redraw, AScrolledPageIsDrawnAgain) {
    Stage stage(300, 200);
    stage.setCheckRedraw(true);
    auto page = std::make_shared<PageView>(200, 150);
    std::string html;
    // Forty paragraphs are far taller than the 150 pixel page, so there is something to scroll.
    for (int i = 0; i < 40; ++i) html += "<p>Línea " + std::to_string(i) + "</p>";
    page->setHtml(html);
    page->setPosition(50, 25);
    stage.addChild(box(0xEEEEEE, 0, 0, 300, 200));
    stage.addChild(page);
    stage.render();
    // Both points lie on the page, which covers 50 to 250 across and 25 to 175 down, so the
    // pointer drags its content up by 90 pixels.
    stage.pointerDown({100, 150});
    stage.pointerMove({100, 60});
    stage.render();
    EXPECT_FALSE(stage.redrawFailure()) << *stage.redrawFailure();
    EXPECT_GT(redrawnArea(stage), 0);
    // The whole page may be drawn again, with a margin of 3, but not the stage around it.
    EXPECT_LE(redrawnArea(stage), 203 * 153);
    stage.pointerUp({100, 60});
}

TEST(Redraw, AChangeThatMarksNothingFailsTheCheckNamingWhatIsDrawnThere) {
    Scene scene;
    {
        // Straight into the pixels, without telling anyone.
        QPainter p(&scene.pixels->image());
        // The painter lives in a block of its own, so painting has ended before the stage reads
        // the image. The 5 x 5 corner shows as 10 x 10 pixels on the stage.
        p.fillRect(0, 0, 5, 5, Qt::black);
    }
    scene.stage.render();
    ASSERT_TRUE(scene.stage.redrawFailure());
    EXPECT_NE(scene.stage.redrawFailure()->find("(120, 20)"), std::string::npos)
        << *scene.stage.redrawFailure();
    EXPECT_NE(scene.stage.redrawFailure()->find("Bitmap \"picture\" in Sprite"), std::string::npos)
        << *scene.stage.redrawFailure();
}

TEST(Redraw, ADrawingWhoseStrokeJoinsReachPastTheirPathsIsMarkedWhereverItPaints) {
    // A sharp turn whose join, round or mitred, reaches well past the corner of the path; the
    // stroke ends in round caps. Dragged at twice its size by fractions of a pixel, every pixel
    // it leaves or reaches must be drawn again.
    struct Case {
        const char* what;
        const char* join;
        double reach;  // how far right of its turn, in document units, the stroke paints
    };
    // Half the stroke is 4, which is the reach of the round join. The mitre reaches 4 divided by
    // the sine of half the angle: the path runs 40 across and 10 down, the sine is about 0.243,
    // and the tip lies about 16.5 past the turn. That is about 4.1 times the half width, below the
    // limit of 10, so the mitre is not cut off.
    const Case cases[] = {{"round join", "round", 4}, {"mitred join", "miter", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath("turn.svg").toStdString();
        const std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40' viewBox='0 0 80 40'>"
            "<path id='turn' d='M10 10 L50 20 L10 30' fill='none' stroke='#202020' stroke-width='8'"
            " stroke-linecap='round' stroke-miterlimit='10' stroke-linejoin='" +
            std::string(c.join) + "'/></svg>";
        std::ofstream(path) << svg;
        auto drawing = std::make_shared<VectorDrawing>(SvgDocument::load(path), "turn");
        // For the mitre the right edge must reach at least 65.5, although the path itself ends at
        // 50. On the left the round caps reach from 10 to 6.
        EXPECT_GE(drawing->localBounds().right(), 50 + c.reach - 0.5);
        EXPECT_LE(drawing->localBounds().left(), 10 - 4 + 0.5);

        Stage stage(300, 160);
        stage.setCheckRedraw(true);
        stage.addChild(box(0xFFFFFF, 0, 0, 300, 160));
        drawing->setScale(2);
        drawing->setPosition(10.3, 20.6);
        stage.addChild(drawing);
        stage.render();
        // Steps of 7.37 and 3.71 change the fraction of a pixel each time, so the edges are
        // softened differently at each stop. The loop ends at the first failure, which keeps its
        // message for the check below.
        for (int step = 1; step <= 12 && !stage.redrawFailure(); ++step) {
            drawing->setPosition(10.3 + step * 7.37, 20.6 + step * 3.71);
            stage.render();
        }
        EXPECT_FALSE(stage.redrawFailure()) << *stage.redrawFailure();
    }
}

TEST(Redraw, APictureScaledByAnOddFactorRedrawsAsAWholeDrawShowsIt) {
    // Speckled pixels show any sample taken a hair to one side; 1.40625 is a phone's scale.
    constexpr double Scale = 1.40625;
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "nearest pixel");
        auto pixels = std::make_shared<BitmapData>(200, 120, true, 0xFFFFFFFF);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                // Neighbours differ strongly and the pattern hardly repeats, so a sample taken
                // from the wrong pixel shows. The mask keeps the sum within a byte: at (1, 1) it
                // is 37 + 91 + 17 = 145.
                const std::uint32_t grey = (x * 37 + y * 91 + (x * y) % 13 * 17) & 0xFF;
                pixels->setPixel32(x, y, 0xFF000000 | grey << 16 | grey << 8 | grey);
            }
        Stage stage(320, 200);
        stage.setCheckRedraw(true);
        auto picture = std::make_shared<Bitmap>(pixels, smooth);
        picture->setScale(Scale);
        picture->setPosition(13.25, 7.81);
        stage.addChild(picture);
        stage.render();
        // Dabs in several places: each redraw starts its rows and columns somewhere else.
        for (int dab = 0; dab < 6 && !stage.redrawFailure(); ++dab) {
            // The last dab starts at (165, 100), still inside the 200 x 120 picture.
            pixels->fillRect({20.0 + dab * 29, 15.0 + dab * 17, 7, 5}, 0xFF3366CC);
            stage.render();
        }
        EXPECT_FALSE(stage.redrawFailure()) << *stage.redrawFailure();

        // And it looks as Qt draws it whole.
        QImage reference(320, 200, QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::white);
        QPainter p(&reference);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        // The same scale and position as the picture on the stage, with smoothing matched above,
        // so both images sample the same pixels.
        p.setTransform(QTransform(Scale, 0, 0, Scale, 13.25, 7.81));
        p.drawImage(0, 0, pixels->image());
        p.end();
        int differing = 0;
        const QImage& shown = stage.renderNow();
        // The picture spans about 13 to 294 across and 8 to 176 down. The window stays a few
        // pixels inside, which leaves its soft edges out of the comparison.
        for (int y = 12; y < 170; ++y)
            for (int x = 18; x < 290; ++x)
                differing += std::abs(qGreen(shown.pixel(x, y)) - qGreen(reference.pixel(x, y))) > 3;
        // Fewer than one pixel in a hundred, 429 of 42976, may differ by more than 3 levels of
        // green.
        EXPECT_LT(differing, 272 * 158 / 100);
    }
}

TEST(DirtyRegion, KeepsAFewRectanglesThatCoverEverythingAdded) {
    DirtyRegion region;
    region.add(QRect(0, 0, 10, 10));
    region.add(QRect(2, 2, 4, 4));  // inside: nothing new
    EXPECT_EQ(region.rects().size(), 1u);
    region.add(QRect(1, 1, 10, 10));  // overlapping much: one rectangle around both
    ASSERT_EQ(region.rects().size(), 1u);
    // The first covers 0 to 10 and the new one 1 to 11, so the box around both is 11 x 11, just 2
    // pixels more than they cover together.
    EXPECT_EQ(region.rects()[0], QRect(0, 0, 11, 11));
    region.add(QRect(100, 100, 5, 5));  // far away: its own
    EXPECT_EQ(region.rects().size(), 2u);
}

// QRegion merges overlaps, so this is the exact set of pixels, whatever the order or number of the
// rectangles.
QRegion regionOf(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects) region += r;
    return region;
}

// The pixels the union of `rects` covers, each counted once.
std::int64_t unionArea(const std::vector<QRect>& rects) {
    std::int64_t area = 0;
    for (const QRect& r : regionOf(rects)) area += std::int64_t(r.width()) * r.height();
    return area;
}

TEST(DirtyRegion, CoversEverythingAddedAndRedrawsAtMostTwiceIt) {
    struct Case {
        const char* what;
        std::vector<QRect> added;
        bool atMostTwice = true;  // whether the redraw must stay within twice what was added
    };
    std::vector<Case> cases;
    Case scattered{"small marks scattered far apart", {}};
    // At most 40 x 36 = 1440 pixels are marked, so one box around them all, hundreds of pixels
    // each way, would break the limit of twice that.
    for (int i = 0; i < 40; ++i) scattered.added.push_back(QRect((i * 37) % 500, (i * 71) % 400, 6, 6));
    cases.push_back(scattered);
    // The tiles a splash changes lie around a ring: the box around it is mostly untouched.
    Case ring{"tiles around a ring", {}};
    // Neighbouring tiles stand about 39 pixels apart, more than their 20 x 17 size, so they do not
    // touch.
    for (int i = 0; i < 48; ++i) {
        const double angle = i * 2 * 3.14159265 / 48;
        ring.added.push_back(
            QRect(int(400 + 300 * std::cos(angle)), int(400 + 300 * std::sin(angle)), 20, 17));
    }
    cases.push_back(ring);
    // Has to stay third in the list, as the last check of this test takes it by index. Its 36
    // tiles fill a block of 288 x 288 without gaps.
    Case grid{"a block of touching tiles", {}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) grid.added.push_back(QRect(100 + 48 * x, 60 + 48 * y, 48, 48));
    cases.push_back(grid);
    // With this many marks, distant ones may have to share a rectangle, so just the cover and the
    // number of rectangles are checked here.
    Case crowd{"more marks than rectangles kept", {}, false};
    for (int i = 0; i < 300; ++i) crowd.added.push_back(QRect((i * 53) % 960, (i * 29) % 700, 12, 12));
    cases.push_back(crowd);

    for (const Case& c : cases) {
        DirtyRegion region;
        for (const QRect& r : c.added) region.add(r);
        const std::vector<QRect> kept = region.rects();
        EXPECT_LE(kept.size(), DirtyRegion::MaxRects) << c.what;
        // Whatever remains after taking the kept rectangles away was added but would not be
        // redrawn, and would leave stale pixels on the screen.
        EXPECT_TRUE(regionOf(c.added).subtracted(regionOf(kept)).isEmpty())
            << c.what << ": something added is not covered";
        if (c.atMostTwice) {
            EXPECT_LE(region.area(), 2 * unionArea(c.added)) << c.what;
        }
    }
    // Touching tiles become a few rectangles, not one each.
    DirtyRegion block;
    for (const QRect& r : cases[2].added) block.add(r);
    EXPECT_LE(block.rects().size(), 2u);
}

}  // namespace

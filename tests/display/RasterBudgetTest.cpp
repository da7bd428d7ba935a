#include "display/RasterBudget.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/VectorDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

using namespace display;

namespace {

QImage raster(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

// A blue disc on a red square: round edges show any softness.
constexpr const char* Disc =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
    "<rect x='0' y='0' width='40' height='40' fill='#ff0000'/>"
    "<circle cx='20' cy='20' r='17' fill='#0000ff'/></svg>";

class DrawingBudget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("disc.svg").toStdString();
        std::ofstream(path) << Disc;
        document = SvgDocument::load(path);
    }

    std::shared_ptr<VectorDrawing> drawing() { return std::make_shared<VectorDrawing>(document); }

    // The disc straight from its vectors, at that scale and place, on white.
    QImage reference(int width, int height, double scale, double x, double y) const {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(x, y);
        p.scale(scale, scale);
        QSvgRenderer svg(QString::fromStdString(path));
        svg.render(&p, QRectF(0, 0, 40, 40));
        return image;
    }

    static int largestDifference(const QImage& a, const QImage& b) {
        int most = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        return most;
    }

    QTemporaryDir dir;
    std::string path;
    std::shared_ptr<SvgDocument> document;
};

}  // namespace

TEST(RasterBudget, DropsTheRastersDrawnLongestAgoFirst) {
    const std::size_t one = raster(10).sizeInBytes();
    RasterBudget budget(3 * one);
    RasterBudget::Slot a(budget), b(budget), c(budget), d(budget);
    ASSERT_TRUE(a.keep(raster(10)));
    ASSERT_TRUE(b.keep(raster(10)));
    ASSERT_TRUE(c.keep(raster(10)));
    a.touch();  // drawn again: now b is the oldest
    ASSERT_TRUE(d.keep(raster(10)));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(b.empty());
    EXPECT_FALSE(c.empty());
    EXPECT_FALSE(d.empty());
    EXPECT_EQ(budget.used(), 3 * one);

    // A raster larger than the whole budget is not kept and drops nothing.
    RasterBudget::Slot huge(budget);
    EXPECT_FALSE(huge.keep(raster(40)));
    EXPECT_TRUE(huge.empty());
    EXPECT_EQ(budget.used(), 3 * one);

    // A smaller budget drops the oldest until the rest fits; a cleared slot gives its room back.
    budget.setLimit(2 * one);
    EXPECT_TRUE(c.empty());
    EXPECT_FALSE(a.empty());
    EXPECT_FALSE(d.empty());
    d.clear();
    EXPECT_EQ(budget.used(), one);
}

TEST(RasterBudget, ScalesWithTheScreensArea) {
    EXPECT_EQ(RasterBudget::forScreen(1024, 768), std::size_t(32) << 20);
    EXPECT_EQ(RasterBudget::forScreen(2048, 1536), std::size_t(128) << 20);
    Stage stage(2048, 1536);
    EXPECT_EQ(RasterBudget::shared().limit(), std::size_t(128) << 20);
}

TEST_F(DrawingBudget, AScaleOnTheMoveKeepsNoRasterAndAtRestIsAsSharpAsItsVectors) {
    struct Case {
        const char* what;
        bool cachedAsBitmap;
    };
    for (const Case& c : {Case{"drawing", false}, Case{"cached as a bitmap", true}}) {
        SCOPED_TRACE(c.what);
        Stage stage(200, 160);
        auto holder = std::make_shared<Sprite>();
        auto disc = drawing();
        holder->addChild(disc);
        holder->setCacheAsBitmap(c.cachedAsBitmap);
        holder->setPosition(10, 10);
        stage.addChild(holder);
        stage.renderNow();
        const std::size_t atStart = RasterBudget::shared().used();
        EXPECT_GT(atStart, 0u);  // drawn once at rest: kept

        // A tween of the scale: every frame a new size, and nothing of it kept.
        for (int frame = 1; frame <= 40; ++frame) {
            holder->setScale(1 + frame * 0.05);
            stage.renderNow();
            ASSERT_EQ(RasterBudget::shared().used(), 0u) << "frame " << frame;
        }
        // At rest, kept again and drawn as the vectors are.
        stage.renderNow();
        EXPECT_GT(RasterBudget::shared().used(), 0u);
        const QImage& shown = stage.renderNow();
        EXPECT_LE(largestDifference(shown, reference(200, 160, 3, 10, 10)), 8);
    }
}

TEST_F(DrawingBudget, ManyDrawingsStayUnderTheBudgetAndStillShow) {
    // 64 discs at scale 4 on a small screen: more rasters than its budget holds.
    Stage stage(320, 240);
    const std::size_t limit = RasterBudget::shared().limit();
    std::vector<std::shared_ptr<VectorDrawing>> discs;
    for (int i = 0; i < 64; ++i) {
        auto disc = drawing();
        disc->setScale(4);
        disc->setPosition(-150 + (i % 8) * 2, -150 + (i / 8) * 2);
        stage.addChild(disc);
        discs.push_back(disc);
    }
    auto last = drawing();
    last->setScale(4);
    last->setPosition(20, 20);
    stage.addChild(last);
    for (int frame = 0; frame < 3; ++frame) {
        stage.renderNow();
        ASSERT_LE(RasterBudget::shared().used(), limit);
    }
    // The one drawn last is on top, whole and sharp.
    QImage shown = stage.renderNow().copy(20, 20, 160, 160);
    EXPECT_LE(largestDifference(shown, reference(160, 160, 4, 0, 0)), 8);
}

// The frames of an animation show drawings of their own, most of them looking as in the frame
// before: one raster serves every drawing of an element that looks the same.
TEST_F(DrawingBudget, DrawingsThatLookTheSameShareOneRaster) {
    Stage stage(200, 160);
    auto first = drawing();
    stage.addChild(first);
    stage.renderNow();
    const std::size_t one = RasterBudget::shared().used();
    ASSERT_GT(one, 0u);

    auto second = drawing();
    second->setPosition(100.25, 60);  // elsewhere, by a part of a pixel too: the same look
    stage.addChild(second);
    stage.renderNow();
    EXPECT_EQ(RasterBudget::shared().used(), one);

    second->setScale(2);  // a look of its own, kept once it rests there
    stage.renderNow();
    stage.renderNow();
    EXPECT_GT(RasterBudget::shared().used(), one);
}

TEST_F(DrawingBudget, RastersOfObjectsThatLeaveTheStageAreGivenBack) {
    struct Case {
        const char* what;
        bool cachedAsBitmap;
    };
    for (const Case& c : {Case{"drawing", false}, Case{"cached as a bitmap", true}}) {
        SCOPED_TRACE(c.what);
        Stage stage(200, 160);
        auto holder = std::make_shared<Sprite>();
        holder->addChild(drawing());
        holder->setCacheAsBitmap(c.cachedAsBitmap);
        stage.addChild(holder);
        stage.renderNow();
        EXPECT_GT(RasterBudget::shared().used(), 0u);
        stage.removeChild(*holder);
        stage.render();
        EXPECT_EQ(RasterBudget::shared().used(), 0u);
        // Back on the stage, drawn afresh.
        stage.addChild(holder);
        EXPECT_LE(largestDifference(stage.renderNow(), reference(200, 160, 1, 0, 0)), 8);
    }
}

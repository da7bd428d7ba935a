/*
 * Decodes fixture photos and checks that they come out upright, at a size suited to the screen, or
 * not at all when the file is damaged. The first tests call ImageDecoder directly. The later ones
 * go through ImageFileLoader, which takes a Medium that may arrive late or fail, works in the
 * background and reports by signals on the UI thread. Those outcomes can be read only after
 * UiThread::settle() has let the work land.
 */
#include "display/BitmapData.h"
#include "host/UiThread.h"
#include "host/media/ImageDecoder.h"
#include "host/media/ImageFileLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace host {
namespace {

const std::string Photos = std::string(SMUDGE_SOURCE_DIR) + "/tests/host/media/photos/";
const QSize Screen(1024, 768);

// The four quarters every fixture shows when upright: red, green / blue, yellow.
void expectUprightQuarters(const QImage& image, const std::string& what) {
    // Leaves the helper on a null image, before any pixel is read from it. The calling test
    // carries on.
    ASSERT_FALSE(image.isNull()) << what;
    int w = image.width(), h = image.height();
    struct Probe {
        int x, y;
        QRgb colour;
    };
    // Each probe is the centre of a quarter, far from the edges where JPEG blends colours. For 48
    // x 32 the first is at 12,8 and the last at 36,24.
    const Probe probes[] = {{w / 4, h / 4, qRgb(255, 0, 0)},
                            {w * 3 / 4, h / 4, qRgb(0, 255, 0)},
                            {w / 4, h * 3 / 4, qRgb(0, 0, 255)},
                            {w * 3 / 4, h * 3 / 4, qRgb(255, 255, 0)}};
    for (const auto& p : probes) {
        QRgb got = image.pixel(p.x, p.y);
        // JPEG shifts colours a little, so 40 levels are allowed. A wrong quarter would differ by
        // 255 in at least one channel.
        EXPECT_NEAR(qRed(got), qRed(p.colour), 40) << what << " at " << p.x << "," << p.y;
        EXPECT_NEAR(qGreen(got), qGreen(p.colour), 40) << what << " at " << p.x << "," << p.y;
        EXPECT_NEAR(qBlue(got), qBlue(p.colour), 40) << what << " at " << p.x << "," << p.y;
    }
}

TEST(ImageDecoderTest, EveryExifOrientationComesOutUpright) {
    for (int o = 1; o <= 8; ++o) {
        std::string file = "orientation-" + std::to_string(o) + ".jpg";
        QImage image = ImageDecoder::decode(Photos + file, Screen);
        expectUprightQuarters(image, file);
        // Orientations 5 to 8 swap width and height, so the size shows that the sides were turned
        // along with the pixels.
        EXPECT_EQ(image.size(), QSize(48, 32)) << file;
    }
}

TEST(ImageDecoderTest, ReadsOtherFormatsQtKnows) {
    QImage image = ImageDecoder::decode(Photos + "quarters.png", Screen);
    expectUprightQuarters(image, "quarters.png");
    EXPECT_EQ(image.size(), QSize(48, 32));
}

TEST(ImageDecoderTest, AHugeSidewaysPhotoIsDecodedSmallerButStillCoversTheScreen) {
    QImage image = ImageDecoder::decode(Photos + "huge-48mp.jpg", Screen);
    expectUprightQuarters(image, "huge-48mp.jpg");
    // The scale is the larger of 1024/8000 and 768/6000, both 0.128, which gives 1024 x 768. The
    // upper bounds below leave some room above that.
    EXPECT_GE(image.width(), Screen.width());
    EXPECT_GE(image.height(), Screen.height());
    // Upright it is 8000 x 6000: decoded at the cover size, a fraction of its 192 MB.
    EXPECT_LE(image.width(), 1100);
    EXPECT_LE(image.height(), 830);
}

TEST(ImageDecoderTest, ReducesOnlyPicturesFarLargerThanTheScreen) {
    struct Case {
        QSize upright, expected;
    };
    // The larger of the two side ratios decides, so that the screen stays covered. For 3000 x 4000
    // that is 1024/3000, and the height of 1365.3 is rounded up to 1366. For 12000 x 2000 it is
    // 768/2000, giving a width of 4608.
    const Case cases[] = {
        {{2000, 1500}, {2000, 1500}},  // not even twice the screen: kept whole
        {{4000, 3000}, {1024, 768}},
        {{3000, 4000}, {1024, 1366}},  // a portrait photo covers the width
        {{12000, 2000}, {4608, 768}},  // a panorama covers the height
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageDecoder::decodedSize(c.upright, Screen), c.expected) << c.upright.width();
}

TEST(ImageDecoderTest, FilesThatAreNotWholePicturesGiveNoImage) {
    // A photo cut off halfway counts as no image, rather than as one with a missing part.
    for (const char* file : {"truncated.jpg", "not-a-picture.jpg", "empty.jpg", "missing.jpg"})
        EXPECT_TRUE(ImageDecoder::decode(Photos + file, Screen).isNull()) << file;
}

// The loader's outcome once background work has landed on the UI thread.
struct Outcome {
    std::shared_ptr<display::BitmapData> bitmap;
    // A count rather than a flag, so that an error reported twice is noticed.
    int errors = 0;
};

Outcome load(const std::shared_ptr<Medium>& medium, const std::function<void()>& afterLoad = {}) {
    // Held until the function returns, because a loader that is let go early reports nothing.
    auto loader = std::make_shared<ImageFileLoader>(Screen.width(), Screen.height());
    Outcome out;
    // Both handlers are attached before load(), so no outcome can slip by unheard.
    loader->onComplete.subscribe([&](std::shared_ptr<display::BitmapData> b) { out.bitmap = b; });
    loader->onIoError.subscribe([&] { ++out.errors; });
    loader->load(medium);
    // Runs while the load is under way, which lets a test deliver or fail the medium after the
    // loader has begun waiting for it.
    if (afterLoad) afterLoad();
    EXPECT_TRUE(UiThread::settle(std::chrono::seconds(20)));
    return out;
}

TEST(ImageFileLoaderTest, DeliversTheUprightBitmapOnTheUiThread) {
    auto out = load(Medium::available(Photos + "orientation-6.jpg"));
    ASSERT_TRUE(out.bitmap);
    EXPECT_EQ(out.errors, 0);
    expectUprightQuarters(out.bitmap->image(), "orientation-6.jpg");
}

TEST(ImageFileLoaderTest, WaitsForAMediumHandedOverLater) {
    auto medium = Medium::later();
    // The medium has no file when load() is called; the path comes only with arrive().
    auto out = load(medium, [&] { medium->arrive(Photos + "quarters.png"); });
    ASSERT_TRUE(out.bitmap);
    EXPECT_EQ(out.bitmap->width(), 48);
}

TEST(ImageFileLoaderTest, ReportsAnInputOutputErrorForWhatCannotBeRead) {
    auto failed = Medium::later();
    struct Case {
        std::string what;
        std::shared_ptr<Medium> medium;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"truncated", Medium::available(Photos + "truncated.jpg"), {}},
        {"text", Medium::available(Photos + "not-a-picture.jpg"), {}},
        {"empty", Medium::available(Photos + "empty.jpg"), {}},
        {"medium never arrived", failed, [&] { failed->fail(); }},
    };
    for (const auto& c : cases) {
        auto out = load(c.medium, c.after);
        EXPECT_FALSE(out.bitmap) << c.what;
        // Exactly one error each, whether the file cannot be decoded or the medium itself fails.
        EXPECT_EQ(out.errors, 1) << c.what;
    }
}

TEST(ImageFileLoaderTest, ALoaderLetGoBeforeItsPictureArrivesReportsNothing) {
    Outcome out;
    {
        auto loader = std::make_shared<ImageFileLoader>(Screen.width(), Screen.height());
        loader->onComplete.subscribe([&](std::shared_ptr<display::BitmapData> b) { out.bitmap = b; });
        // The loader's only owner goes away at the end of this block, before the picture is waited
        // for. The outcome lives outside, so a late delivery would show up in it.
        loader->load(Medium::available(Photos + "quarters.png"));
    }
    // The abandoned work must still come to an end, or this would time out.
    EXPECT_TRUE(UiThread::settle(std::chrono::seconds(20)));
    EXPECT_FALSE(out.bitmap);
}

}  // namespace
}  // namespace host

/*
 * Checks saving bitmaps to files, reading raw pixel files back, and scaling bitmaps either to fill
 * a size or to fit inside it. Saving returns the file's name, and settle() has to run before the
 * file is looked at. Raw files carry a 16-byte header with their own size; files without it depend
 * on the size the caller expects, and a length that does not agree is an error. The scaling tests
 * use pictures with sharp colour borders, so a cut or margin that is off shows in single pixels.
 */
#include "smudge/utils/BitmapDataUtil.h"

#include "display/BitmapData.h"
#include "display/ImageCodec.h"
#include "smudge/utils/Base64Encoder.h"
#include "smudge/utils/WriterQueueFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>

namespace smudge {
namespace {

using Bytes = std::vector<std::uint8_t>;
using display::BitmapData;

// The same seed and size give the same picture. Noise leaves no two regions alike, so swapped
// rows, columns or channels cannot go unnoticed as they could in a plain fill.
std::shared_ptr<BitmapData> noise(int width, int height, bool transparent, unsigned seed) {
    std::mt19937 random(seed);
    auto bitmap = std::make_shared<BitmapData>(width, height, transparent);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = random();
            // Alpha 0 keeps no colour, so every pixel stays visible to compare it.
            if (transparent && (argb >> 24) == 0) argb |= 0x01000000;
            bitmap->setPixel32(x, y, argb);
        }
    }
    return bitmap;
}

class BitmapDataUtilTest : public testing::WriterQueueFixture {};

TEST_F(BitmapDataUtilTest, WritesARawPixelFileAsItsSizeAndBigEndianArgb) {
    BitmapData bitmap(2, 1, false);
    bitmap.setPixel32(0, 0, 0xFFFF0000);
    bitmap.setPixel32(1, 0, 0xFF0000FF);

    // With neither name nor extension given, the file gets a new UUID of 36 characters followed by
    // ".ba".
    std::string name = BitmapDataUtil::saveToFile(bitmap, "thumbnails");
    settle();

    EXPECT_EQ(name.size(), 36u + 3u);
    EXPECT_EQ(name.substr(36), ".ba");
    // The 8 signature bytes are followed by width 2 and height 1, each as four bytes with the
    // highest first, then 4 bytes per pixel: 24 in all.
    EXPECT_EQ(readFile(dir_ / "thumbnails" / name),
              (Bytes{0x89, 'P',  'I',  'X',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 2, 0, 0, 0, 1,  //
                     0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF}));
}

TEST_F(BitmapDataUtilTest, ReadsARawPixelFileBackPixelForPixelAtTheSizeItWasWrittenWith) {
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        // Width and height are odd and different, so mixing them up would not give the same
        // pixels.
        auto written = noise(37, 23, transparent, 7);
        std::string name = BitmapDataUtil::saveToFile(*written, "contents");
        settle();

        // Whatever size the reader expects: another screen expects another.
        for (display::Rect expected : {display::Rect{0, 0, 37.9, 23.9}, display::Rect{0, 0, 50, 10}}) {
            // The first size matches once its fractions are cut off; the second, 500 pixels
            // against the 851 stored, does not match at all. Both must give 37 x 23, because the
            // header decides.
            auto read = BitmapDataUtil::getFromByteArrayFile("contents", name, expected);
            ASSERT_EQ(read->width(), 37);
            ASSERT_EQ(read->height(), 23);
            EXPECT_EQ(read->getPixels(), written->getPixels());
        }
    }
}

TEST_F(BitmapDataUtilTest, AFileFromBeforeTheHeaderReadsAtTheExpectedSize) {
    // 8 bytes without a header: two pixels of 4 bytes, which fit the expected 2 x 1 exactly.
    writeFile(dir_ / "cache" / "old.ba", {0xFF, 0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66});
    auto read = BitmapDataUtil::getFromByteArrayFile("cache", "old.ba", {0, 0, 2, 1});
    EXPECT_EQ(read->getPixels(), (Bytes{0xFF, 0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66}));
}

TEST_F(BitmapDataUtilTest, AFileWhoseLengthIsNotItsSizeIsRefusedRatherThanScrambled) {
    auto written = noise(10, 10, true, 5);
    std::string name = BitmapDataUtil::saveToFile(*written, "contents");
    settle();
    // 16 header bytes and 400 of pixels, 416 in all. The damaged copies made from it have 415 and
    // 417.
    const Bytes headed = readFile(dir_ / "contents" / name);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Without a header the length is all there is to check. The expected 10 x 10 needs 400 bytes;
    // these files have 432 and 404, and reading them anyway would shift the rows.
    const std::vector<Case> cases{
        {"from before the header, of another screen", Bytes(4 * 12 * 9, 0xFF)},
        {"from before the header, a pixel too long", Bytes(4 * 10 * 10 + 4, 0xFF)},
        {"cut short", Bytes(headed.begin(), headed.end() - 1)},
        {"one byte too long",
         [&] {
             Bytes longer = headed;
             longer.push_back(0);
             return longer;
         }()},
    };
    for (const auto& c : cases) {
        writeFile(dir_ / "contents" / "damaged.ba", c.bytes);
        EXPECT_THROW(BitmapDataUtil::getFromByteArrayFile("contents", "damaged.ba", {0, 0, 10, 10}),
                     std::runtime_error)
            << c.what;
    }
}

TEST_F(BitmapDataUtilTest, AMissingOrShortFileIsAnErrorForTheCaller) {
    // 399 bytes, one fewer than 10 x 10 needs.
    writeFile(dir_ / "cache" / "short.ba", Bytes(4 * 10 * 10 - 1, 0xFF));
    // A directory exists under the name but cannot be read as a file, so a check for existence
    // alone would let it through.
    std::filesystem::create_directories(dir_ / "cache" / "folder.ba");
    for (const char* name : {"short.ba", "missing.ba", "folder.ba"}) {
        EXPECT_THROW(BitmapDataUtil::getFromByteArrayFile("cache", name, {0, 0, 10, 10}), std::runtime_error)
            << name;
    }
}

TEST_F(BitmapDataUtilTest, ASizeNoPictureCanHaveIsAnErrorNotAnAllocation) {
    // 64 bytes are 16 pixels. The size -4 x 4 comes to the same number apart from its sign, so the
    // sign has to be noticed too.
    writeFile(dir_ / "cache" / "any.ba", Bytes(64, 0xFF));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Converting NaN, infinity or 1e30 to an int is undefined in C++, so these must be refused
    // while they are still doubles. A width of 0.5 would be cut to 0.
    for (display::Rect size : std::vector<display::Rect>{{0, 0, nan, 2},
                                                         {0, 0, 2, inf},
                                                         {0, 0, 1e30, 1e30},
                                                         {0, 0, -4, 4},
                                                         {0, 0, 0.5, 4},
                                                         {0, 0, 20000, 1}}) {
        // A failed huge allocation would throw std::bad_alloc, which is not a std::runtime_error
        // and so would fail here.
        EXPECT_THROW(BitmapDataUtil::getFromByteArrayFile("cache", "any.ba", size), std::runtime_error)
            << size.width << " x " << size.height;
    }
}

TEST_F(BitmapDataUtilTest, NamesFilesByTheGivenNameOrANewUuidWithTheExtension) {
    auto bitmap = noise(16, 8, false, 3);
    struct Case {
        // A given name is used exactly as it stands, with no extension added. The extension also
        // picks the format: none means raw pixels.
        std::string fileName;
        std::string extension;
        std::string expectedSuffix;  // after the UUID, or the whole name when one was given
        const char* format;          // what the bytes are
    };
    const Case cases[] = {
        {"undo-copy", "", "undo-copy", "raw"},
        {"", "", ".ba", "raw"},
        {"", "png", ".png", "png"},
        {"", "jpg", ".jpg", "jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string name = BitmapDataUtil::saveToFile(*bitmap, "contents", c.fileName, c.extension);
        if (c.fileName.empty()) {
            EXPECT_EQ(name.substr(36), c.expectedSuffix);
        } else {
            EXPECT_EQ(name, c.expectedSuffix);
        }
        settle();
        Bytes bytes = readFile(dir_ / "contents" / name);
        if (std::string(c.format) == "raw") {
            const Bytes pixels = bitmap->getPixels();
            // The size is asserted first, because the comparison below reads from behind the
            // header to the end of the file.
            ASSERT_EQ(bytes.size(), BitmapDataUtil::RawHeaderBytes + pixels.size());
            EXPECT_TRUE(
                std::equal(pixels.begin(), pixels.end(), bytes.begin() + BitmapDataUtil::RawHeaderBytes));
            continue;
        }
        auto decoded = display::ImageCodec::decode(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width(), 16);
        EXPECT_EQ(decoded->height(), 8);
        // PNG loses nothing, so its pixels must match exactly. JPEG changes them, so only its size
        // and first byte are checked.
        if (std::string(c.format) == "png") {
            EXPECT_EQ(decoded->getPixels(), bitmap->getPixels());
        }
        EXPECT_EQ(bytes[0], std::string(c.format) == "png" ? 0x89 : 0xFF);
    }
}

TEST_F(BitmapDataUtilTest, JpegQualityIsHonoured) {
    auto bitmap = noise(64, 64, false, 11);
    // Noise compresses badly, which makes the effect of quality on the length large: at 20 the
    // file must be less than half as long as at the default quality.
    Bytes low = BitmapDataUtil::jpgEncode(*bitmap, 20);
    Bytes standard = BitmapDataUtil::jpgEncode(*bitmap);
    EXPECT_LT(low.size() * 2, standard.size());
}

// Columns 0-49 red, 50-149 green, 150-199 blue, two marker pixels where the kept part starts and ends.
std::shared_ptr<BitmapData> wideSource() {
    auto source = std::make_shared<BitmapData>(200, 100, false);
    source->fillRect({0, 0, 50, 100}, 0xFFFF0000);
    source->fillRect({50, 0, 100, 100}, 0xFF00FF00);
    source->fillRect({150, 0, 50, 100}, 0xFF0000FF);
    // The markers sit in the top left and bottom right corners of the middle 100 columns, so a cut
    // that is off by a single pixel loses one of them.
    source->setPixel32(50, 0, 0xFF123456);
    source->setPixel32(149, 99, 0xFF654321);
    return source;
}

TEST_F(BitmapDataUtilTest, ResizingToASquareCutsTheStripsLeftAndRight) {
    auto source = wideSource();
    // The larger of the two ratios is used, so that the target is filled: 100/200 and 100/100 give
    // 1. The picture keeps its scale and loses 50 columns on each side, leaving 50 to 149. The
    // last argument asks for the source to be disposed.
    auto result = BitmapDataUtil::resizeBitmapData(source, 100, 100, true);
    ASSERT_EQ(result->width(), 100);
    ASSERT_EQ(result->height(), 100);
    EXPECT_FALSE(result->transparent());
    EXPECT_TRUE(source->disposed());
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            std::uint32_t expected = x == 0 && y == 0     ? 0xFF123456
                                     : x == 99 && y == 99 ? 0xFF654321
                                                          : 0xFF00FF00;
            ASSERT_EQ(result->getPixel32(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(BitmapDataUtilTest, ResizingToAFlatStripHalvesTheSourceAndCutsTopAndBottom) {
    // Rows 0-24 red, 25-74 green, 75-99 blue; the left half of the columns darker than the right.
    auto source = std::make_shared<BitmapData>(200, 100, false);
    source->fillRect({0, 0, 200, 25}, 0xFFFF0000);
    source->fillRect({0, 25, 100, 50}, 0xFF008000);
    source->fillRect({100, 25, 100, 50}, 0xFF00FF00);
    source->fillRect({0, 75, 200, 25}, 0xFF0000FF);

    // The ratios are 100/200 and 25/100, and the larger gives 0.5. The 200 x 100 picture shrinks
    // to 100 x 50, then 12.5 rows go at the top and bottom, which are source rows 0-24 and 75-99.
    // Any red or blue left would mean an uneven cut.
    auto result = BitmapDataUtil::resizeBitmapData(source, 100, 25);
    ASSERT_EQ(result->width(), 100);
    ASSERT_EQ(result->height(), 25);
    // The source is kept unless disposal is asked for.
    EXPECT_FALSE(source->disposed());
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Source column 100, where the green changes, lands on column 50. Each result pixel
            // covers two source columns of one colour, so the values are exact.
            ASSERT_EQ(result->getPixel32(x, y), x < 50 ? 0xFF008000u : 0xFF00FF00u) << x << "," << y;
        }
    }
}

TEST_F(BitmapDataUtilTest, ResizingShowsTransparentPartsOnBlack) {
    // Fully transparent, but with white in its colour bits, which must not come through in the
    // result.
    auto source = std::make_shared<BitmapData>(10, 10, true, 0x00FFFFFF);
    auto result = BitmapDataUtil::resizeBitmapData(source, 5, 5);
    EXPECT_EQ(result->getPixel32(2, 2), 0xFF000000u);
}

TEST_F(BitmapDataUtilTest, ResizingToTheOwnSizeReturnsTheSourceUndisposed) {
    auto source = wideSource();
    // Disposal is asked for but must not happen: the bitmap returned is the source itself, and the
    // caller would be left with a dead one.
    EXPECT_EQ(BitmapDataUtil::resizeBitmapData(source, 200, 100, true), source);
    EXPECT_FALSE(source->disposed());
}

TEST_F(BitmapDataUtilTest, ContainingFitsThePictureWholeAndCentredOnItsMargin) {
    // A 20 x 10 picture, transparent on the left half, red on the right.
    auto source = std::make_shared<BitmapData>(20, 10, true, 0x00000000);
    source->fillRect({10, 0, 10, 10}, 0xFFFF0000);
    // A picture that already has the size asked for is handed back as it is, without a copy.
    EXPECT_EQ(BitmapDataUtil::containBitmapData(source, 20, 10), source);

    constexpr std::uint32_t Clear = 0x00000000, Red = 0xFFFF0000, Paper = 0xFFEAE4D6;
    struct Probe {
        int x, y;
        std::uint32_t argb;
    };
    struct Case {
        const char* what;
        int width, height;
        // Left empty, the margin is transparent. A colour fills the margin and also shows through
        // the transparent parts of the picture.
        BitmapDataUtil::Margin margin;
        std::vector<Probe> probes;
    };
    // The smaller ratio is used here, so that nothing is cut. For 60 x 20 the ratios are 3 and 2;
    // doubling gives 40 columns with 10 left over on each side. The picture covers columns 10-49
    // and its red half 30-49, so column 20 is clear because of the picture itself, while 5 and 55
    // are margin.
    const Case cases[] = {
        // Halved into 10 x 5, with 2.5 rows of margin above and below.
        {"into a square", 10, 10, {}, {{1, 5, Clear}, {8, 5, Red}, {8, 0, Clear}, {8, 9, Clear}}},
        {"into a square on paper",
         10,
         10,
         {Paper},
         {{1, 5, Paper}, {8, 5, Red}, {8, 0, Paper}, {8, 9, Paper}}},
        // Doubled into 40 x 20, then centred across a 60-pixel width.
        {"into a wider one", 60, 20, {}, {{5, 10, Clear}, {20, 10, Clear}, {45, 10, Red}, {55, 10, Clear}}},
        {"into one of the same shape", 40, 20, {}, {{5, 10, Clear}, {30, 10, Red}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto contained = BitmapDataUtil::containBitmapData(source, c.width, c.height, c.margin);
        ASSERT_EQ(contained->width(), c.width);
        ASSERT_EQ(contained->height(), c.height);
        // The result keeps an alpha channel even when the margin is a solid colour.
        EXPECT_TRUE(contained->transparent());
        for (const auto& p : c.probes) {
            const std::uint32_t got = contained->getPixel32(p.x, p.y);
            // A transparent pixel's colour means nothing.
            if (p.argb >> 24 == 0)
                EXPECT_EQ(got >> 24, 0u) << p.x << "," << p.y;
            else
                EXPECT_EQ(got, p.argb) << p.x << "," << p.y;
        }
    }
    // One source serves all the cases, so none of the calls may dispose it.
    EXPECT_FALSE(source->disposed());
}

TEST_F(BitmapDataUtilTest, AMarginFromTheEdgesTakesEachSidesMeanColour) {
    // Red inside; blue along the first edge and green along the last, in the direction the
    // margin lies.
    struct Case {
        const char* what;
        int sourceWidth, sourceHeight, width, height;
        display::Rect first, last;
        // Points in the margin beside each edge, including the row or column next to the picture.
        std::vector<display::Point> firstMargin, lastMargin;
    };
    // 20 x 10 shrinks to 10 x 5, leaving 2.5 rows above and below. The margin colour has to fill
    // row 2 and row 8 completely, although the exact border runs through the middle of row 2. The
    // second case is the same turned on its side.
    const Case cases[] = {
        {"above and below", 20, 10, 10, 10, {0, 0, 20, 1}, {0, 9, 20, 1}, {{5, 0}, {0, 2}}, {{5, 9}, {9, 8}}},
        {"left and right", 10, 20, 10, 10, {0, 0, 1, 20}, {9, 0, 1, 20}, {{0, 5}, {2, 0}}, {{9, 5}, {8, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_shared<BitmapData>(c.sourceWidth, c.sourceHeight, false, 0xFFFF0000);
        // The strip is one pixel thick and of one colour, so its mean is that colour exactly. A
        // trace of red in the margin would mean that pixels behind the edge were counted.
        source->fillRect(c.first, 0xFF0000FF);
        source->fillRect(c.last, 0xFF00FF00);
        auto contained =
            BitmapDataUtil::containBitmapData(source, c.width, c.height, BitmapDataUtil::EdgeColours);
        for (const auto& p : c.firstMargin) EXPECT_EQ(contained->getPixel32(int(p.x), int(p.y)), 0xFF0000FFu);
        for (const auto& p : c.lastMargin) EXPECT_EQ(contained->getPixel32(int(p.x), int(p.y)), 0xFF00FF00u);
        // The middle must still be the picture, not covered by either margin.
        EXPECT_EQ(contained->getPixel32(5, 5), 0xFFFF0000u);
    }
}

TEST_F(BitmapDataUtilTest, Base64OfAFileIsTheEncoderOutputOfAllItsBytes) {
    Bytes bytes(1000);
    // 7 shares no factor with 256, so the bytes run through all 256 values before repeating. 1000
    // bytes also leave one over after 333 groups, which brings in padding, and fill 17 lines,
    // which brings in the breaks.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
    writeFile(dir_ / "contents" / "picture.jpg", bytes);
    Base64Encoder encoder;
    encoder.encodeBytes(bytes);
    EXPECT_EQ(BitmapDataUtil::base64FileEncode("contents", "picture.jpg"), encoder.toString());
    EXPECT_THROW(BitmapDataUtil::base64FileEncode("contents", "gone.jpg"), std::runtime_error);
}

}  // namespace
}  // namespace smudge

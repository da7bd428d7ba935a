/*
 * Prints bitmaps to PDF files in a temporary folder and searches the raw bytes for the signs of a
 * correct result: the header, a single page, an embedded image and the page's proportions. A path
 * that cannot be written must give false.
 */
#include "host/PicturePrinter.h"

#include "display/BitmapData.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <filesystem>

namespace host {
namespace {

// A file that cannot be opened gives an empty array, so the header check in the test reports it.
QByteArray contentsOf(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Qt's printer writes a real PDF, no dialog shown: one page holding the picture, the page turned
// to the picture's shape.
TEST(PicturePrinterTest, APictureIsPrintedIntoAPdfFileOnAPageOfItsShape) {
    const auto folder = std::filesystem::temp_directory_path() / "smudge-print-test";
    std::filesystem::create_directories(folder);
    struct Case {
        int width, height;
        bool landscape;
    };
    for (const auto& c : {Case{863, 658, true}, Case{300, 500, false}}) {
        const auto pdf = folder / ("picture_" + std::to_string(c.width) + ".pdf");
        display::BitmapData picture(c.width, c.height, false, 0xFFF97F53);
        ASSERT_TRUE(PicturePrinter::printToPdf(picture, "Mi cara", pdf.string()));
        const QByteArray bytes = contentsOf(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << c.width;
        // The line end after the word keeps the count from including /Type /Pages, the node that
        // lists the pages.
        EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1) << c.width;
        EXPECT_TRUE(bytes.contains("/Subtype /Image")) << c.width;
        // An A4 or a Letter page, wider than high for a wide picture.
        const int box = bytes.indexOf("/MediaBox [");
        ASSERT_GE(box, 0);
        // The searched text is 11 characters long, so the slice holds what lies between the
        // brackets. From "0 0 842 595" the split gives four numbers, and the last two are the
        // right and top edges, equal to width and height as the box starts at 0.
        const auto numbers = bytes.mid(box + 11, bytes.indexOf(']', box) - box - 11).split(' ');
        ASSERT_GE(numbers.size(), 4);
        const double pageWidth = numbers[2].toDouble(), pageHeight = numbers[3].toDouble();
        EXPECT_EQ(pageWidth > pageHeight, c.landscape) << pageWidth << " x " << pageHeight;
    }
    std::filesystem::remove_all(folder);
}

TEST(PicturePrinterTest, AFileThatCannotBeWrittenIsAFailure) {
    display::BitmapData picture(10, 10);
    EXPECT_FALSE(PicturePrinter::printToPdf(picture, "x", "/nonexistent-folder/picture.pdf"));
}

}  // namespace
}  // namespace host

#include "smudge/services/PictureFileExport.h"

#include "display/BitmapData.h"
#include "display/ImageCodec.h"
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace smudge::testing {
namespace {

class PictureFileExportTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::vector<std::uint8_t> bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The Pictures folder does not exist yet: the export makes it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("smudge-export-" + UuidUtil::create()) / "Imágenes";
};

TEST_F(PictureFileExportTest, APictureBecomesAPngFileThatOpensAsThePicture) {
    display::BitmapData picture(40, 30, false, 0xFF3D5A80);
    picture.fillRect({0, 0, 20, 30}, 0xFFFF5865);

    const auto first = PictureFileExport::save(picture, folder.string(), "Mi cara", "20261225093007");
    ASSERT_TRUE(first.ok()) << first.reason();
    EXPECT_EQ(std::filesystem::path(first.value()).filename(), "Mi cara 2026-12-25.png");
    auto opened = display::ImageCodec::decode(bytesOf(first.value()));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->width(), 40);
    ASSERT_EQ(opened->height(), 30);
    EXPECT_EQ(opened->getPixel(5, 5), 0xFF5865u);
    EXPECT_EQ(opened->getPixel(35, 25), 0x3D5A80u);

    // The same picture again, and another of the same name and day: nothing is written over.
    const auto firstBytes = bytesOf(first.value());
    display::BitmapData other(10, 10, false, 0xFF000000);
    const auto second = PictureFileExport::save(picture, folder.string(), "Mi cara", "20261225120000");
    const auto third = PictureFileExport::save(other, folder.string(), "Mi cara", "20261225180000");
    ASSERT_TRUE(second.ok() && third.ok());
    EXPECT_EQ(std::filesystem::path(second.value()).filename(), "Mi cara 2026-12-25 (2).png");
    EXPECT_EQ(std::filesystem::path(third.value()).filename(), "Mi cara 2026-12-25 (3).png");
    EXPECT_EQ(bytesOf(first.value()), firstBytes);
    EXPECT_EQ(display::ImageCodec::decode(bytesOf(third.value()))->width(), 10);
}

TEST_F(PictureFileExportTest, ANameBecomesASafeReadableFileName) {
    struct Case {
        std::string name, date, expected;
    };
    const std::string longName(70, 'a');
    const Case cases[] = {
        {"Sol & Luna", "20240105093007", "Sol & Luna 2024-01-05"},
        {"../../etc/passwd", "20240105093007", "etc passwd 2024-01-05"},
        {".oculto", "", "oculto"},
        {"", "20240105093007", "Cuadro 2024-01-05"},
        {"  \t\n ", "no date", "Cuadro"},
        {longName, "", std::string(60, 'a')},
        // Cut at 60 bytes without splitting the ñ that the 60th byte falls in.
        {std::string(59, 'x') + "ñandú", "", std::string(59, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureFileExport::baseName(c.name, c.date), c.expected) << c.name;
}

TEST_F(PictureFileExportTest, AFolderThatCannotBeMadeIsAFailureWithNoFile) {
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder.string()) << "a file where the folder should be";
    const auto saved = PictureFileExport::save(display::BitmapData(4, 4), (folder / "sub").string(), "x", "");
    ASSERT_FALSE(saved.ok());
    EXPECT_FALSE(saved.reason().empty());
}

}  // namespace
}  // namespace smudge::testing

/*
 * Writes one manifest after another into a temporary folder and checks what the library resolves
 * from each. A broken or absent manifest must leave a library that answers with empty strings.
 */
#include "kestrel/media/ManifestSoundLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

TEST(ManifestSoundLibrary, FindsSoundFilesBesideTheManifestAndSurvivesBadOnes) {
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("smudge-manifest-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        const char* manifest;   // null: no file at all
        const char* popupFile;  // what PopupSound resolves to, relative to the folder; empty: nothing
    };
    const Case cases[] = {
        {"a good manifest",
         R"({"classes": {"PopupSound": {"kind": "sound", "file": "sounds/popup.ogg"},
                         "HomeButton": {"kind": "button", "file": "art/home.svg"}}})",
         "sounds/popup.ogg"},
        {"no file", nullptr, ""},
        {"not JSON", "{\"classes\": {", ""},
        {"classes that are not an object", R"({"classes": ["PopupSound"]})", ""},
        {"fields of the wrong type", R"({"classes": {"PopupSound": {"kind": "sound", "file": 3}}})", ""},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / "sounds.json";
        // Without this the row that has no manifest would read the one left by the row before.
        fs::remove(path);
        // The temporary stream closes at the end of the statement, so the text is written before
        // the library reads it.
        if (c.manifest) std::ofstream(path) << c.manifest;
        ::testing::internal::CaptureStderr();
        ManifestSoundLibrary library(path.string());
        ::testing::internal::GetCapturedStderr();
        std::string expected = *c.popupFile ? (dir / c.popupFile).string() : "";
        // No sound file is ever created here, so the path is given without a check that it exists.
        EXPECT_EQ(library.soundFile("PopupSound"), expected) << c.what;
        EXPECT_EQ(library.soundFile("HomeButton"), "") << c.what;
        EXPECT_EQ(library.soundFile("NoSuchSound"), "") << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrel

/*
 * Checks that a sound class resolves to a file that exists, while HomeButton and an unknown name
 * give an empty string.
 */
#include "kestrel/media/AssetSoundLibrary.h"

#include "assets/Library.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrel {
namespace {

TEST(AssetSoundLibrary, FindsOnlySoundClasses) {
    AssetSoundLibrary sounds(std::make_shared<assets::Library>());
    EXPECT_TRUE(std::filesystem::exists(sounds.soundFile("PopupSound")));
    EXPECT_EQ(sounds.soundFile("HomeButton"), "");
    EXPECT_EQ(sounds.soundFile("NoSuchSound"), "");
}

}  // namespace
}  // namespace kestrel

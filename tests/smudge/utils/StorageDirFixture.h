/*
 * Keeps the device facts found at set-up, publishes a copy whose storage directory is a new,
 * uniquely named temporary folder, and puts the old facts back at tear-down before deleting that
 * folder. A derived fixture that overrides either step has to call this one too, or later tests
 * inherit the redirected path. The file helpers work on raw bytes.
 */
#pragma once

#include "host/DeviceFacts.h"
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace smudge::testing {

// Points the app's private storage directory at a fresh temporary folder for one test.
class StorageDirFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = host::DeviceFacts::current();
        dir_ = std::filesystem::temp_directory_path() / ("smudge-store-test-" + UuidUtil::create());
        std::filesystem::create_directories(dir_);
        host::DeviceFacts facts = previous_;
        facts.storageDir = dir_.string();
        host::DeviceFacts::set(facts);
    }

    void TearDown() override {
        host::DeviceFacts::set(previous_);
        std::filesystem::remove_all(dir_);
    }

    static void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        // An output stream doesn't create folders, so the parent has to exist before the file is
        // opened.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;

private:
    host::DeviceFacts previous_;
};

}  // namespace smudge::testing

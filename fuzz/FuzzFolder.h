#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

// A scratch folder of one fuzz process under the system's temporary folder, removed at exit.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& purpose)
        : path_(std::filesystem::temp_directory_path() /
                ("smudge-fuzz-" + purpose + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

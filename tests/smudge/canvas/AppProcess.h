#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace smudge::testing {

// The app beside this test program.
inline std::filesystem::path appBesideTests() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "smudge";
}

// The app started headless on a 1024 x 768 tablet like the canvas fixture's, under `script`,
// its error stream into `log`, with `flags` added; -1 when it cannot be started.
inline pid_t startApp(const std::filesystem::path& app, const std::filesystem::path& script,
                      const std::filesystem::path& data, const std::filesystem::path& log,
                      const std::vector<std::string>& flags = {}) {
    std::vector<std::string> args = {app.string(), "--headless", "--screen", "1024x768",
                                     "--dpi",      "132",        "--script", script.string(),
                                     "--data-dir", data.string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Waits (at most a minute) until the log holds the text, so a loaded machine's slow start does
// not use up the instants meant for saving.
inline void waitForLine(const std::filesystem::path& log, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (written.find(text) != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace smudge::testing

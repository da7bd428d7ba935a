// One app per data folder: the second start finds the holder and asks it to come to the front.
#include "host/InstanceLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <QCoreApplication>

namespace host {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("smudge-lock-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(InstanceLockTest, TheSecondStartFindsTheHolderAndBringsItForward) {
    auto first = std::make_unique<InstanceLock>(folder);
    ASSERT_EQ(first->outcome(), InstanceLock::Outcome::Held);
    int raised = 0;
    first->listenForRaise([&raised] { ++raised; });

    {
        InstanceLock second(folder);
        EXPECT_EQ(second.outcome(), InstanceLock::Outcome::HeldElsewhere);
        // The asking start waits for an answer: the holder answers from its own event loop.
        std::atomic<int> answered = -1;
        std::thread asker([&] { answered = second.askHolderToRaise() ? 1 : 0; });
        while (answered < 0) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        asker.join();
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(raised, 1);
    }

    // Once the holder is gone, whatever socket file it left, the next start holds the folder.
    first.reset();
    InstanceLock next(folder);
    EXPECT_EQ(next.outcome(), InstanceLock::Outcome::Held);
    next.listenForRaise([] {});
    InstanceLock asking(folder);
    EXPECT_EQ(asking.outcome(), InstanceLock::Outcome::HeldElsewhere);
}

TEST_F(InstanceLockTest, AFolderThatTakesNoLockFileIsUnavailableNotHeld) {
    const auto missing = folder / "not-there";
    InstanceLock lock(missing);
    EXPECT_EQ(lock.outcome(), InstanceLock::Outcome::Unavailable);
    EXPECT_FALSE(lock.askHolderToRaise());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace host

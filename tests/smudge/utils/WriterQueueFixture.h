#pragma once

#include "display/Sprite.h"
#include "host/UiThread.h"
#include "kestrel/Kestrel.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/StorageDirFixture.h"

#include <chrono>
#include <memory>

namespace smudge::testing {

// A temporary storage directory and a fresh writer queue in the locator, as start-up registers it.
class WriterQueueFixture : public StorageDirFixture {
protected:
    void SetUp() override {
        StorageDirFixture::SetUp();
        if (!kestrel::Kestrel::locator()) kestrel::Kestrel::init(std::make_shared<display::Sprite>());
        kestrel::Kestrel::locator()->RegisterSingleton<FileStreamAsyncWritterQueue>();
        queue_ = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    }

    void TearDown() override {
        settle();
        StorageDirFixture::TearDown();
    }

    // Waits, within a bound, until every queued write has ended and its results have arrived.
    static void settle() { ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20))); }

    std::shared_ptr<FileStreamAsyncWritterQueue> queue_;
};

}  // namespace smudge::testing

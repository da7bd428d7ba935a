// Saving a picture's files: a 1024 x 768 raw pixel file and its JPEG at quality 95 queued through
// BitmapDataUtil. Reports the time the UI thread spends queueing them (the raw copy and the JPEG
// encoding) and the time until both are on the disk.
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "host/DeviceFacts.h"
#include "host/UiThread.h"
#include "kestrel/Kestrel.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Soft gradients with some hard-edged detail, closer to a child's picture than flat colour or noise.
std::shared_ptr<display::BitmapData> picture() {
    auto bitmap = std::make_shared<display::BitmapData>(1024, 768, false);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            std::uint32_t r = std::uint32_t(x / 4), g = std::uint32_t(y / 3),
                          b = ((x / 32 + y / 32) % 2) ? 200 : 40;
            bitmap->setPixel32(x, y, 0xFF000000 | (r << 16) | (g << 8) | b);
        }
    }
    return bitmap;
}

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    host::DeviceFacts facts = host::DeviceFacts::current();
    facts.storageDir = (std::filesystem::temp_directory_path() / "smudge-bench-store").string();
    std::filesystem::remove_all(facts.storageDir);
    host::DeviceFacts::set(facts);
    kestrel::Kestrel::init(std::make_shared<display::Sprite>());
    kestrel::Kestrel::locator()->RegisterSingleton<smudge::FileStreamAsyncWritterQueue>();
}

void removeFiles() {
    const std::filesystem::path dir = host::DeviceFacts::current().storageDir;
    std::filesystem::remove_all(dir / "thumbnails");
    std::filesystem::remove_all(dir / "contents");
}

void settle() {
    if (!host::UiThread::settle(std::chrono::seconds(30))) std::abort();
}

void BM_QueueRawAndJpeg_UiThread(benchmark::State& state) {
    prepare();
    auto bitmap = picture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(smudge::BitmapDataUtil::saveToFile(*bitmap, "thumbnails"));
        benchmark::DoNotOptimize(smudge::BitmapDataUtil::saveToFile(*bitmap, "contents", {}, "jpg", 95));
        state.PauseTiming();
        settle();
        removeFiles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QueueRawAndJpeg_UiThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueueRawAndJpeg_UntilOnDisk(benchmark::State& state) {
    prepare();
    auto bitmap = picture();
    for (auto _ : state) {
        smudge::BitmapDataUtil::saveToFile(*bitmap, "thumbnails");
        smudge::BitmapDataUtil::saveToFile(*bitmap, "contents", {}, "jpg", 95);
        settle();
        state.PauseTiming();
        removeFiles();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QueueRawAndJpeg_UntilOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The Poster mode's two costs on the UI thread: turning a new photo into the grey print that
// fills the canvas (cover, crop, grey) from a 1024 x 768 and a 2048 x 1536 photo, against the
// 25 ms of one frame at 40 frames per second; and one dab of the brush early in a stroke and
// late in it, which must cost the same.
#include "display/BitmapData.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/ColorEffectUtil.h"
#include "smudge/views/artists/ArtistScreen.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path& storageDir() {
    static const auto dir = bench::storageDir("poster");
    return dir;
}

// A photo with colour everywhere: smooth gradients, so that resampling has work to do.
std::shared_ptr<display::BitmapData> photo(int width, int height) {
    auto bitmap = std::make_shared<display::BitmapData>(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = std::uint32_t(x * 255 / width), g = std::uint32_t(y * 255 / height);
            bitmap->setPixel32(x, y, 0xFF000000 | r << 16 | g << 8 | ((r + g) / 2));
        }
    return bitmap;
}

// The photo as the screen receives it, resized to cover the canvas and turned grey: the tablet's
// canvas of 863 x 658.
void BM_PrintFromPhoto(benchmark::State& state) {
    auto app = bench::startApp(1024, 768, storageDir());
    const double width = smudge::ArtistScreen::canvasWidth(), height = smudge::ArtistScreen::canvasHeight();
    auto source = photo(int(state.range(0)), int(state.range(0)) * 3 / 4);
    for (auto _ : state) {
        state.PauseTiming();
        auto received = source->clone();
        state.ResumeTiming();
        auto print = smudge::BitmapDataUtil::resizeBitmapData(received, width, height, true);
        benchmark::DoNotOptimize(smudge::ColorEffectUtil::toBlackAndWhite(print));
    }
    state.counters["printPixels"] = width * height;
}
BENCHMARK(BM_PrintFromPhoto)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

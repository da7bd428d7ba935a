// Loading a photo for the Poster canvas: a 4000 x 3000 JPEG (12 megapixels, a phone's photo) and a
// 12000 x 9000 one (108 megapixels), each read by the app's loader on its worker thread, delivered
// on the UI thread and resized to the 863 x 658 canvas of a 1024 x 768 tablet. ui_ms is the time
// the UI thread spends (the request and the delivery with the resize), total_ms the time from the
// request to the canvas-sized bitmap. peak_MB is the most memory resident during one load above
// what was resident before it, measured in a fresh process of its own for each picture.
#include "display/BitmapData.h"
#include "host/UiThread.h"
#include "host/media/ImageFileLoader.h"
#include "smudge/utils/BitmapDataUtil.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int ScreenWidth = 1024, ScreenHeight = 768;
constexpr int CanvasWidth = 863, CanvasHeight = 658;
using Clock = std::chrono::steady_clock;

std::filesystem::path photoPath(int width, int height) {
    return std::filesystem::temp_directory_path() /
           ("smudge-bench-media-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
}

// A picture with the soft shapes and fine detail of a photo, so it decodes like one.
void writePhoto(int width, int height) {
    auto path = photoPath(width, height);
    if (std::filesystem::exists(path)) return;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(230, 200, 150));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        double x = width * ((i * 37) % 100) / 100.0, y = height * ((i * 53) % 100) / 100.0;
        double r = std::min(width, height) * (0.05 + (i % 7) * 0.02);
        QRadialGradient blob(x, y, r);
        blob.setColorAt(0, QColor::fromHsv((i * 47) % 360, 180, 230));
        blob.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(blob);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.setPen(QColor(40, 40, 40));
    for (int y = 0; y < height; y += 9) p.drawLine(0, y, width, y + height / 7);
    p.end();
    image.save(QString::fromStdString(path.string()), "JPEG", 85);
}

struct Load {
    double uiMs = 0;
    double totalMs = 0;
    std::shared_ptr<display::BitmapData> canvas;
};

// One load as the Poster screen makes it, the UI thread waiting for the result in between.
Load loadForCanvas(const std::string& path) {
    Load out;
    auto loader = std::make_shared<host::ImageFileLoader>(ScreenWidth, ScreenHeight);
    loader->onComplete.subscribe([&](std::shared_ptr<display::BitmapData> bitmap) {
        auto started = Clock::now();
        out.canvas = smudge::BitmapDataUtil::resizeBitmapData(bitmap, CanvasWidth, CanvasHeight, true);
        out.uiMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    });
    loader->onIoError.subscribe([&] {
        std::cerr << "bench_media: cannot load " << path << "\n";
        std::exit(3);
    });
    auto started = Clock::now();
    loader->load(host::Medium::available(path));
    out.uiMs += std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    while (!out.canvas) host::UiThread::settle(std::chrono::seconds(60));
    out.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return out;
}

// In a fresh process: the peak above what was resident before the load.
double peakOfOneLoad(const char* self, int width, int height) {
    QProcess child;
    child.start(self, {"--peak-of", QString::fromStdString(photoPath(width, height).string())});
    child.waitForFinished(120000);
    return child.readAllStandardOutput().trimmed().toDouble();
}

int measurePeak(const std::string& path) {
    // The worker thread exists before the baseline, so only the load itself counts.
    loadForCanvas(path);
    bench::resetPeak();
    double before = bench::statusMb("VmRSS:");
    loadForCanvas(path);
    std::printf("%.1f\n", bench::statusMb("VmHWM:") - before);
    return 0;
}

const char* selfPath = nullptr;

void BM_LoadPhotoForCanvas(benchmark::State& state) {
    int width = int(state.range(0)), height = int(state.range(1));
    std::string path = photoPath(width, height).string();
    double ui = 0, total = 0;
    for (auto _ : state) {
        auto load = loadForCanvas(path);
        ui += load.uiMs;
        total += load.totalMs;
        state.SetIterationTime(load.totalMs / 1000);
    }
    state.counters["ui_ms"] = ui / double(state.iterations());
    state.counters["total_ms"] = total / double(state.iterations());
    state.counters["peak_MB"] = peakOfOneLoad(selfPath, width, height);
}
BENCHMARK(BM_LoadPhotoForCanvas)
    ->Args({4000, 3000})
    ->Args({12000, 9000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    selfPath = argv[0];
    if (argc == 3 && std::string(argv[1]) == "--peak-of") return measurePeak(argv[2]);
    writePhoto(4000, 3000);
    writePhoto(12000, 9000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The share server under load: 16 clients at once, each posting 200 KB pictures the way the app
// does (Base64 with line feeds, form-encoded). Reports the uploads per second it sustains and the
// process's resident memory while it does (the clients are small beside the server).
#include "ShareServer.h"
#include "host/HttpClient.h"
#include "smudge/utils/Base64Encoder.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <turbojpeg.h>

namespace {

constexpr int Clients = 16;
constexpr std::size_t PictureBytes = 200 * 1024;

// A JPEG of a noisy picture, made larger until it reaches about PictureBytes.
std::string picture() {
    std::mt19937 noise(7);
    for (int side = 256;; side += 32) {
        std::vector<unsigned char> rgb(std::size_t(side) * side * 3);
        for (auto& c : rgb) c = static_cast<unsigned char>(noise());
        tjhandle encoder = tjInitCompress();
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(encoder, rgb.data(), side, 0, side, TJPF_RGB, &jpeg, &size, TJSAMP_420, 85, 0);
        std::string bytes(reinterpret_cast<char*>(jpeg), size);
        tjFree(jpeg);
        tjDestroy(encoder);
        if (bytes.size() >= PictureBytes) return bytes;
    }
}

// The body of an upload, made as the app makes it.
std::string formBody() {
    smudge::Base64Encoder encoder;
    encoder.encodeUTFBytes(picture());
    return host::HttpClient::formEncode({{"text", "Mi cuadro"}, {"imageData", encoder.toString()}});
}

void BM_ShareUploads(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "smudge-bench-share";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    share::ServerSettings settings;
    settings.port = 0;
    settings.dataDir = dir.string();
    settings.uploadsPerMinute = 0;
    share::ShareServer server(settings);
    std::thread serving([&server] { server.run(); });
    const std::string body = formBody();
    const int perClient = int(state.range(0));
    double peakDuringRun = 0;
    std::int64_t uploads = 0;

    for (auto _ : state) {
        std::atomic<int> failures{0};
        std::atomic<bool> running{true};
        std::thread watcher([&] {
            while (running) {
                peakDuringRun = std::max(peakDuringRun, bench::statusMb("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c) {
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_read_timeout(60, 0);
                for (int i = 0; i < perClient; ++i) {
                    auto answer =
                        client.Post("/UploadFromGallery.ashx?debug=false", {{"Cache-Control", "no-cache"}},
                                    body, "application/x-www-form-urlencoded");
                    if (!answer || answer->status != 200) ++failures;
                }
            });
        }
        for (auto& client : clients) client.join();
        running = false;
        watcher.join();
        uploads += std::int64_t(Clients) * perClient;
        if (failures > 0) state.SkipWithError("some uploads failed");
    }
    state.SetItemsProcessed(uploads);
    state.counters["uploads/s"] = benchmark::Counter(double(uploads), benchmark::Counter::kIsRate);
    state.counters["body_KB"] = double(body.size()) / 1024;
    state.counters["rss_peak_MB"] = peakDuringRun;
    state.counters["rss_high_water_MB"] = bench::statusMb("VmHWM:");
    server.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ShareUploads)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();

// Resident memory of the real app, started headless as the app starts (Main on a stage, the flags
// of a --headless run) and driven by the commands of a headless script: the intro to the home
// screen, a Collage session of 300 drags with 30 saves, and the gallery over 240 saved pictures,
// on a 1024 x 768 tablet and a 2048 x 1536 one. Each run happens in a process of its own, so that
// one run's memory does not stand in another's figures. Peak is the most resident memory while the
// run plays (sampled every frame, and the kernel's high-water mark), steady what stays resident
// once it has come to rest. Figures in MB.
#include "Main.h"
#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/Stage.h"
#include "host/HostApp.h"
#include "host/Options.h"
#include "host/ScriptRunner.h"
#include "host/audio/AudioOutput.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/services/IStorage.h"
#include "smudge/utils/UuidUtil.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One line of /proc/self/status, in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    }
    return 0;
}
double residentMb() { return statusMb("VmRSS:"); }
// The high-water mark starts again from what is resident now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Figures {
    double peak = 0;
    double steady = 0;
    double growth = 0;  // steady at the end less steady early in the run, for the long session
};

// The app, running in this process.
class App {
public:
    App(int width, int height, const std::string& name) {
        const auto data = bench::storageDir("memory-" + name);
        std::filesystem::remove_all(data);
        auto options = host::Options::parse({"--headless", "--screen",
                                             std::to_string(width) + "x" + std::to_string(height),
                                             "--data-dir", data.string()});
        host::DeviceFacts::set(
            host::HostApp::measureDevice(options, assets::Library::defaultRoot() + "/smudge-app.xml"));
        stage_ = std::make_unique<display::Stage>(width, height);
        audio_ = std::make_unique<host::AudioOutput>(kestrel::SoundManager::Instance().mixer(), false);
        root_ = std::make_shared<Main>();
        host::ScriptHooks hooks;
        hooks.advanceClock = [](double ms) { motion::Juggler::main().advance(ms); };
        hooks.currentScreen = [] { return kestrel::Kestrel::navigator()->currentScreenClassName(); };
        runner_ = std::make_unique<host::ScriptRunner>(*stage_, hooks);
        stage_->enterFrame.subscribe([this] { peak_ = std::max(peak_, residentMb()); });
        resetPeak();
        stage_->addChild(root_);
    }

    // Runs script lines; a line that fails ends the run with its reason.
    void run(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            std::string reason;
            bool quit = false;
            if (!runner_->runLine(line, reason, quit)) {
                std::cerr << "bench_memory: " << line << ": " << reason << "\n";
                std::_Exit(3);
            }
        }
    }

    void startPeak() {
        resetPeak();
        peak_ = residentMb();
    }
    double peak() const { return std::max(peak_, statusMb("VmHWM:")); }

private:
    std::unique_ptr<display::Stage> stage_;
    std::unique_ptr<host::AudioOutput> audio_;
    std::shared_ptr<Main> root_;
    std::unique_ptr<host::ScriptRunner> runner_;
    double peak_ = 0;
};

const char* const ToHome = "wait 3500\nexpect-screen HomeScreen\nwait 2000\n";

Figures introToHome(App& app) {
    app.run(ToHome);
    Figures f;
    f.peak = app.peak();
    app.run("wait 3000\n");
    f.steady = residentMb();
    return f;
}

// Ten parts dragged onto the canvas, then the picture saved on the way home, and a new one begun.
std::string collageRound(int round) {
    static const char* const tools[] = {"faces", "eyes", "noses", "mouths"};
    std::ostringstream s;
    for (int i = 0; i < 10; ++i) {
        const char* tool = tools[i % 4];
        s << "tap id=" << tool << "\nwait 400\n";
        s << "drag 224 210 " << 420 + (i * 37) % 300 << " " << 250 + (i * 53) % 250 << " 200\nwait 100\n";
    }
    s << "tap id=home\nwait 400\ntap name=userInput\ntype Cuadro " << round
      << "\ntap name=okButton\nwait 400\ntap name=okButton\nwait 1500\nexpect-screen HomeScreen\nsettle\n";
    s << "tap class=Collage\nwait 2500\nexpect-screen CollageScreen\n";
    return s.str();
}

Figures collageSession(App& app) {
    app.run(ToHome);
    app.run("tap class=Collage\nwait 2500\nexpect-screen CollageScreen\n");
    app.startPeak();
    app.run(collageRound(0));
    const double early = residentMb();
    for (int round = 1; round < 30; ++round) app.run(collageRound(round));
    Figures f;
    f.peak = app.peak();
    app.run("wait 3000\n");
    f.steady = residentMb();
    f.growth = f.steady - early;
    return f;
}

// 240 Collage pictures in the store, each with its thumbnail file, as 240 saves leave them.
void saveGallery() {
    auto storage = kestrel::Kestrel::locator()->GetService<smudge::IStorage>();
    const auto folder =
        std::filesystem::path(kestrel::Device::appStoragePath()) / smudge::Constants::ThumbnailFolder;
    std::filesystem::create_directories(folder);
    const display::Rect bounds = smudge::SnapshotManager::thumbnailBounds();
    std::vector<std::shared_ptr<smudge::SnapshotSummary>> summaries;
    for (int i = 0; i < 240; ++i) {
        display::BitmapData thumbnail(int(bounds.width), int(bounds.height), false,
                                      0xFF000000 | std::uint32_t(i * 0x010203));
        auto record = std::make_shared<smudge::ShapeCanvasSnapshot>();
        record->init();
        record->name = "Cuadro " + std::to_string(i);
        record->thumbnail = smudge::UuidUtil::create() + ".ba";
        record->picture = smudge::UuidUtil::create() + ".jpg";
        auto bytes = thumbnail.getPixels();
        std::ofstream(folder / record->thumbnail, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        storage->saveObject(record->id, smudge::StoredValue(record));
        summaries.insert(summaries.begin(),
                         std::make_shared<smudge::SnapshotSummary>(record->id, record->date, record->name,
                                                                   record->thumbnail, "CollageScreen"));
    }
    storage->saveObject(smudge::Constants::SnapshotSummaryListKey, smudge::StoredValue(summaries));
}

Figures gallery(App& app) {
    app.run(ToHome);
    saveGallery();
    app.startPeak();
    app.run("tap id=gallery\nwait 1000\nexpect-screen GalleryScreen\n");
    // Through all 20 pages and back to the first.
    for (int page = 0; page < 19; ++page) app.run("drag 900 400 120 400 300\nwait 600\n");
    for (int page = 0; page < 19; ++page) app.run("drag 120 400 900 400 300\nwait 600\n");
    Figures f;
    f.peak = app.peak();
    app.run("wait 3000\n");
    f.steady = residentMb();
    return f;
}

// Runs one scenario in a child process, which starts the app afresh; its figures come back.
Figures inChild(int width, const std::string& name, Figures (*scenario)(App&)) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "bench_memory";
        static char* argv[] = {arg0, nullptr};
        QGuiApplication qt(argc, argv);
        App app(width, width * 3 / 4, name);
        Figures f = scenario(app);
        if (write(pipeFds[1], &f, sizeof f) != sizeof f) std::_Exit(4);
        std::_Exit(0);
    }
    close(pipeFds[1]);
    Figures f;
    const bool got = read(pipeFds[0], &f, sizeof f) == sizeof f;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) f = Figures{-1, -1, -1};
    return f;
}

void report(benchmark::State& state, int width, const std::string& name, Figures (*scenario)(App&)) {
    Figures f;
    for (auto _ : state) f = inChild(width, name, scenario);
    if (f.peak < 0) state.SkipWithError("the run failed");
    state.counters["peakMB"] = f.peak;
    state.counters["steadyMB"] = f.steady;
    state.counters["peakToSteady"] = f.steady > 0 ? f.peak / f.steady : 0;
    if (scenario == collageSession) state.counters["growthMB"] = f.growth;
}

void BM_IntroToHome(benchmark::State& state) { report(state, int(state.range(0)), "intro", introToHome); }
void BM_CollageSession(benchmark::State& state) {
    report(state, int(state.range(0)), "collage", collageSession);
}
void BM_Gallery240(benchmark::State& state) { report(state, int(state.range(0)), "gallery", gallery); }

BENCHMARK(BM_IntroToHome)->Arg(1024)->Arg(2048)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CollageSession)->Arg(1024)->Arg(2048)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Gallery240)->Arg(1024)->Arg(2048)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

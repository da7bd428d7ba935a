// Resident memory of the real app, started headless as the app starts (Main on a stage, the flags
// of a --headless run) and driven by the commands of a headless script: the intro to the home
// screen, a Collage session of 300 drags with 30 saves, and the gallery over 240 saved pictures,
// on a 1024 x 768 tablet and a 2048 x 1536 one. Each run happens in a process of its own, so that
// one run's memory does not stand in another's figures. Peak is the most resident memory while the
// run plays (sampled every frame, and the kernel's high-water mark), steady what stays resident
// once it has come to rest. Figures in MB.
#include "Main.h"
#include "assets/Library.h"
#include "display/Stage.h"
#include "host/HostApp.h"
#include "host/Options.h"
#include "host/ScriptRunner.h"
#include "host/audio/AudioOutput.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "smudge/storage/IStorage.h"

#include "BenchSupport.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::resetPeak;
using bench::statusMb;

double residentMb() { return statusMb("VmRSS:"); }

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
            if (const auto ran = runner_->runLine(line); !ran.ok) {
                std::cerr << "bench_memory: " << line << ": " << ran.reason << "\n";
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

// Ten parts pressed in their palettes and dragged onto the canvas, then the picture saved on the
// way home, and a new one begun. Points are design points, scaled to the screen.
std::string collageRound(int round, double scale) {
    struct Part {
        const char* tool;
        std::string from;
    };
    // Eyes have nothing to press at their middle: the press goes on one of them.
    const Part parts[] = {{"faces", "name=CollageFaces_1"},
                          {"eyes", std::to_string(258 * scale) + " " + std::to_string(107 * scale)},
                          {"noses", "name=CollageNoses_2"},
                          {"mouths", "name=CollageMouths_1"}};
    std::ostringstream s;
    for (int i = 0; i < 10; ++i) {
        const Part& part = parts[i % 4];
        s << "tap id=" << part.tool << "\nwait 400\n";
        s << "drag " << part.from << " " << (420 + (i * 37) % 300) * scale << " "
          << (250 + (i * 53) % 250) * scale << " 200\nwait 100\n";
    }
    s << "expect class^=CollageFaces,parent=CollageLayer\nexpect class^=CollageMouths,parent=CollageLayer\n";
    s << "tap id=home\nwait 400\ntap name=userInput\ntype Cuadro " << round
      << "\ntap name=okButton\nsettle\nwait 400\ntap name=okButton\nwait 1500\nexpect-screen "
         "HomeScreen\nsettle\n";
    s << "tap class=Collage\nwait 2500\nexpect-screen CollageScreen\n";
    return s.str();
}

Figures collageSession(App& app) {
    app.run(ToHome);
    app.run("tap class=Collage\nwait 2500\nexpect-screen CollageScreen\n");
    app.startPeak();
    const double scale = kestrel::Device::scaleFactor();
    app.run(collageRound(0, scale));
    const double early = residentMb();
    for (int round = 1; round < 30; ++round) app.run(collageRound(round, scale));
    Figures f;
    f.peak = app.peak();
    app.run("wait 3000\n");
    f.steady = residentMb();
    f.growth = f.steady - early;
    return f;
}

Figures gallery(App& app) {
    app.run(ToHome);
    bench::saveCollagePictures(*kestrel::Kestrel::locator()->GetService<smudge::IStorage>(),
                               kestrel::Device::appStoragePath(), 240);
    app.startPeak();
    app.run("tap id=gallery\nwait 1000\nexpect-screen GalleryScreen\n");
    // Through all 20 pages and back to the first.
    const double scale = kestrel::Device::scaleFactor();
    std::ostringstream left, right;
    left << "drag " << 900 * scale << " " << 400 * scale << " " << 120 * scale << " " << 400 * scale
         << " 300\nwait 600\n";
    right << "drag " << 120 * scale << " " << 400 * scale << " " << 900 * scale << " " << 400 * scale
          << " 300\nwait 600\n";
    for (int page = 0; page < 19; ++page) app.run(left.str());
    for (int page = 0; page < 19; ++page) app.run(right.str());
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

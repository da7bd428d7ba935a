// The share server under load, side by side on its two stores: 16 clients at once, each posting
// 200 KB pictures the way the app does (Base64 with line feeds, form-encoded), into SQLite plus files
// and into a PostgreSQL started here. Each row reports the uploads per second and their 99th
// percentile, the storage floor (the same bytes written, synced, renamed and their folder synced, by
// 16 writers at once, with no server, for two seconds beside each round: ten in all) and the ratio of
// the two; the CPU time per upload against the decode of the picture alone; and the resident memory
// while it runs. The clients run in a process of their own, so the CPU is the server's alone, and
// time themselves from the moment all their connections are open. Beside them, what the upload limit
// costs a request with few and with many senders counted.
#include "ShareServer.h"
#include "UploadLimiter.h"
#include "host/HttpClient.h"
#include "smudge/utils/Base64Encoder.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Clients = 16;
constexpr int PerClient = 100;
// A floor timed over a few hundred writes reads what the disk's caches take at once, not what it
// keeps up.
constexpr double FloorSecondsPerRound = 2.0;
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

// The whole request of an upload, made as the app makes it.
std::string uploadRequest(const std::string& jpeg) {
    smudge::Base64Encoder encoder;
    encoder.encodeUTFBytes(jpeg);
    const std::string body =
        host::HttpClient::formEncode({{"text", "Mi cuadro"}, {"imageData", encoder.toString()}});
    return "POST /UploadFromGallery.ashx?debug=false HTTP/1.1\r\nHost: 127.0.0.1\r\nCache-Control: "
           "no-cache\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One keep-alive connection that sends a request and reads its answer; the status, or 0.
class Connection {
public:
    explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fd_ = -1;
    }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }

    int exchange(const std::string& request) {
        for (std::size_t sent = 0; fd_ >= 0 && sent < request.size();) {
            const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return 0;
            sent += std::size_t(n);
        }
        std::string answer;
        std::size_t end = std::string::npos;
        char buffer[4096];
        while ((end = answer.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return 0;
            answer.append(buffer, std::size_t(n));
        }
        const auto length = answer.find("Content-Length: ");
        const std::size_t whole =
            end + 4 + (length == std::string::npos ? 0 : std::stoul(answer.substr(length + 16)));
        while (answer.size() < whole) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return 0;
            answer.append(buffer, std::size_t(n));
        }
        return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
    }

private:
    int fd_;
};

struct Round {
    double seconds;                 // from the moment every connection is open to the last answer
    std::vector<double> latencies;  // of each upload, in seconds
};

// Every client uploads the picture in PATH PerClient times over one connection; nothing when some
// upload was not stored.
std::optional<Round> uploadAll(int port, const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string request =
        uploadRequest(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::atomic<int> failures{0};
    std::latch connected(Clients + 1);
    std::vector<std::vector<double>> latencies(Clients);
    std::vector<std::thread> clients;
    for (int c = 0; c < Clients; ++c) {
        clients.emplace_back([&, c] {
            Connection connection(port);
            connected.arrive_and_wait();
            for (int i = 0; i < PerClient; ++i) {
                const auto sent = std::chrono::steady_clock::now();
                if (connection.exchange(request) != 200) ++failures;
                latencies[std::size_t(c)].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
            }
        });
    }
    connected.arrive_and_wait();
    const auto started = std::chrono::steady_clock::now();
    for (auto& client : clients) client.join();
    if (failures > 0) return std::nullopt;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Round round{seconds, {}};
    for (const auto& ofClient : latencies)
        round.latencies.insert(round.latencies.end(), ofClient.begin(), ofClient.end());
    return round;
}

const char* const ClientsFlag = "--upload-clients";

// Runs the clients in a process of their own, this program started again with ClientsFlag, which
// writes its round on its standard output; that round, or nothing when some upload failed.
std::optional<Round> uploadFromAnotherProcess(int port, const std::string& picturePath) {
    std::string self = fs::read_symlink("/proc/self/exe").string(), portText = std::to_string(port);
    std::string flag = ClientsFlag, path = picturePath;
    char* arguments[] = {self.data(), flag.data(), portText.data(), path.data(), nullptr};
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const bool spawned = ::posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; spawned && (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
    ::close(output[0]);
    int status = 0;
    if (!spawned || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        said.empty())
        return std::nullopt;
    Round round{};
    std::istringstream words(said);
    if (!(words >> round.seconds)) return std::nullopt;
    for (double latency; words >> latency;) round.latencies.push_back(latency);
    return round;
}

// The process's CPU time, in the kernel too, or only outside it.
double cpuSeconds(bool withKernel = true) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double user = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
    const double kernel = double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    return withKernel ? user + kernel : user;
}

// Writes the bytes as the SQLite store does, 16 writers at once, for that long; the writes done. The
// files stay until the whole bench ends: ext4 passes over recently freed inodes when it makes new
// files, which would charge the uploads for the bench's own clean-up.
std::int64_t storageFloor(const std::string& jpeg, const fs::path& folder, int round, double seconds) {
    fs::create_directories(folder);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::atomic<std::int64_t> writes{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Clients; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
                const std::string path =
                    (folder / (std::to_string(round) + "_" + std::to_string(w) + "_" + std::to_string(i)))
                        .string();
                const int fd =
                    ::open((path + ".part").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (::write(fd, jpeg.data(), jpeg.size()) != ssize_t(jpeg.size())) std::abort();
                ::fsync(fd);
                ::close(fd);
                std::rename((path + ".part").c_str(), path.c_str());
                const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                ::fsync(dir);
                ::close(dir);
                ++writes;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    return writes;
}

// CPU seconds of one full-size decode of the picture.
double decodeSeconds(const std::string& jpeg) {
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    tjDecompressHeader3(decoder, data, jpeg.size(), &width, &height, &subsampling, &colorspace);
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    constexpr int Rounds = 200;
    const double started = cpuSeconds(false);
    for (int i = 0; i < Rounds; ++i)
        tjDecompress2(decoder, data, jpeg.size(), pixels.data(), width, 0, height, TJPF_RGB, 0);
    tjDestroy(decoder);
    return (cpuSeconds(false) - started) / Rounds;
}

// A temporary folder of this run's own: benches run at once on one machine must not share one.
fs::path ownTemporary(const std::string& name) {
    return fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// A loopback port no one listens on now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 25432;
}

// A PostgreSQL 15 of the bench's own in a temporary folder, run by the postgres user when this is root.
class Postgres {
public:
    Postgres() : folder_(ownTemporary("smudge-bench-pg")) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::string asUser;
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user || ::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) return;
            asUser = "runuser -u postgres -- ";
        }
        const int port = freePort();
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        const std::string data = (folder_ / "data").string();
        stop_ = asUser + bin + "pg_ctl -D " + data + " -m fast -w stop >/dev/null 2>&1";
        // A database in service writes its write-ahead log into files it recycles; a fresh one makes
        // a new file every 16 MB and fills it with zeros first, which would cost the uploads here an
        // eighth of their time. Without the filling, this one is nearer one in service.
        ok_ = std::system(
                  (asUser + bin + "initdb -D " + data + " -A trust -U postgres >/dev/null 2>&1").c_str()) ==
                  0 &&
              std::system((asUser + bin + "pg_ctl -D " + data + " -w -l " + (folder_ / "log").string() +
                           " -o '-p " + std::to_string(port) + " -k " + folder_.string() +
                           " -c listen_addresses=127.0.0.1 -c wal_init_zero=off' start >/dev/null 2>&1")
                              .c_str()) == 0;
        url_ = "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
    }
    ~Postgres() {
        if (!stop_.empty()) std::system(stop_.c_str());
        fs::remove_all(folder_);
    }
    bool ok() const { return ok_; }
    const std::string& url() const { return url_; }

private:
    fs::path folder_;
    std::string stop_;
    std::string url_;
    bool ok_ = false;
};

void BM_ShareUploads(benchmark::State& state) {
    const bool postgres = state.range(0) == 1;
    state.SetLabel(postgres ? "PostgreSQL" : "SQLite plus files");
    const auto dir = ownTemporary("smudge-bench-share");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::unique_ptr<Postgres> database;
    if (postgres) {
        database = std::make_unique<Postgres>();
        if (!database->ok()) return state.SkipWithError("PostgreSQL 15 did not start here");
    }
    share::ServerSettings settings;
    settings.listen.port = 0;
    settings.dataDir = dir.string();
    settings.database = postgres ? database->url() : "";
    settings.uploadsPerMinute = 0;
    settings.minFreeMegabytes = 0;
    if (const char* threads = std::getenv("SHARE_THREADS")) settings.limits.threads = std::atoi(threads);
    share::ShareServer server(settings);
    const std::string jpeg = picture();
    const std::string picturePath = (dir / "picture.jpg").string();
    std::ofstream(picturePath, std::ios::binary) << jpeg;
    double peakDuringRun = 0, cpu = 0, userCpu = 0, seconds = 0, floorSeconds = 0;
    std::vector<double> latencies;
    std::int64_t uploads = 0, floorWrites = 0;
    int rounds = 0;

    for (auto _ : state) {
        // The floor is measured beside each round of uploads, so both meet the disk in the same mood.
        const auto floorStarted = std::chrono::steady_clock::now();
        floorWrites += storageFloor(jpeg, dir / "floor", rounds++, FloorSecondsPerRound);
        floorSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStarted).count();
        std::atomic<bool> running{true};
        std::thread watcher([&] {
            while (running) {
                peakDuringRun = std::max(peakDuringRun, bench::statusMb("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const double cpuBefore = cpuSeconds(), userBefore = cpuSeconds(false);
        const auto uploading = uploadFromAnotherProcess(server.port(), picturePath);
        cpu += cpuSeconds() - cpuBefore;
        userCpu += cpuSeconds(false) - userBefore;
        running = false;
        watcher.join();
        if (!uploading) {
            state.SkipWithError("some uploads failed");
            break;
        }
        seconds += uploading->seconds;
        latencies.insert(latencies.end(), uploading->latencies.begin(), uploading->latencies.end());
        uploads += std::int64_t(Clients) * PerClient;
    }
    const double decode = decodeSeconds(jpeg);
    const double floor = double(floorWrites) / floorSeconds;
    state.counters["uploads/s"] = double(uploads) / seconds;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100] * 1000;
    state.counters["floor/s"] = floor;
    state.counters["of_floor"] = double(uploads) / seconds / floor;
    state.counters["cpu_ms/upload"] = cpu / double(uploads) * 1000;
    state.counters["user_cpu_ms/upload"] = userCpu / double(uploads) * 1000;
    state.counters["decode_ms"] = decode * 1000;
    state.counters["cpu/decode"] = cpu / double(uploads) / decode;
    state.counters["rss_peak_MB"] = peakDuringRun;
    server.stop();
    fs::remove_all(dir);
}

// One upload's look-up and count in the limit while 20,000 other senders are counted, each sender
// with a few uploads this minute: the cost must not grow with the senders.
void BM_UploadLimit(benchmark::State& state) {
    share::UploadLimiter limit(30);
    const int senders = int(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < senders; ++i)
        keys.push_back("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                       std::to_string(i % 256));
    for (const auto& key : keys) limit.take(key);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& key = keys[next++ % keys.size()];
        limit.take(key);
    }
}

}  // namespace

BENCHMARK(BM_UploadLimit)->Arg(100)->Arg(20000);
BENCHMARK(BM_ShareUploads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == ClientsFlag) {
        const auto round = uploadAll(std::atoi(argv[2]), argv[3]);
        if (!round) return 1;
        std::printf("%.6f\n", round->seconds);
        for (const double latency : round->latencies) std::printf("%.6f\n", latency);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

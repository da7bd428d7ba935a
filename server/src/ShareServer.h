#pragma once

#include "ClientAddress.h"
#include "HttpServer.h"
#include "IPictureStore.h"
#include "ListenSocket.h"
#include "PictureExpiry.h"
#include "ShareMetrics.h"
#include "UploadLimiter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace share {

// What the server is told at start.
struct ServerSettings {
    ListenAddress listen;
    int listenFd = -1;  // a socket already listening (from systemd); -1: bind listen
    std::string dataDir = ".";
    std::string database;   // postgresql://...: pictures, index and counts there; empty: SQLite plus files
    std::string publicUrl;  // the base of the page addresses; empty: from the address bound
    int uploadsPerMinute = 30;  // per sender; 0: no limit
    std::vector<std::string> trustedProxies;
    std::uint64_t minFreeMegabytes = 256;  // uploads are refused when the disk has less left
    int sweepSeconds = 300;      // how often the folder is looked over for leftovers of interrupted writes
    std::string tlsCertificate;  // PEM files; both set: the server speaks HTTPS itself
    std::string tlsKey;
    HttpLimits limits;
    int keepDays = 0;                            // pictures older are taken down; 0: kept for good
    std::optional<ListenAddress> metricsListen;  // where the metrics are served; none: nowhere
    bool logRequests = false;                    // a log line for every request answered
};

// The routes of the share server:
//   POST /UploadFromGallery.ashx  the fields text and imageData; answers the page address
//   GET  /p/ID                    the picture's page
//   GET  /p/ID.jpg                the picture
//   GET  /Policy.html             the terms of use
//   DELETE /p/ID                  with the upload's X-Delete-Token: takes the picture down
//   GET  /healthz                 200 while the store answers, 503 when it does not
// The pages are in the language the request's Accept-Language asks for, Spanish when it asks for none
// of ours.
// Every refusal is a 4xx (or 507 when the disk is short) with its reason in one line, and stores
// nothing. A picture taken down answers 410. The upload's answer carries the picture's delete token
// in the header X-Delete-Token; its body is the page address alone.
// The metrics, in Prometheus's text format, are served at /metrics on an address of their own.
class ShareServer {
public:
    static constexpr std::size_t MaxNameCharacters = 200;
    static constexpr const char* DeleteTokenHeader = "X-Delete-Token";

    // Opens the store and starts serving (std::runtime_error when either cannot be done).
    explicit ShareServer(const ServerSettings& settings);
    ~ShareServer();

    // The address a client on this machine reaches the server at.
    const std::string& url() const { return localUrl_; }
    // Where the metrics are served; empty when nowhere.
    const std::string& metricsUrl() const { return metricsUrl_; }
    int port() const;

    // Waits until stop(); returns at once when stop() came first.
    void run();
    // From any thread.
    void stop();

    // Why a name cannot be a picture's name; nothing when it can.
    static std::optional<std::string> nameProblem(const std::string& name);

private:
    std::optional<HttpResponse> screen(const HttpRequest& request) const;
    HttpResponse serve(const HttpRequest& request);
    HttpResponse upload(const HttpRequest& request);
    HttpResponse page(const HttpRequest& request, const std::string& id);
    HttpResponse picture(const std::string& id);
    HttpResponse takeDown(const HttpRequest& request, const std::string& id);
    HttpResponse health();
    // JpegCheck::problem, counted among the decodes under way.
    std::optional<std::string> checked(const std::string& jpeg);
    HttpResponse refuseUpload(const char* reason, int status, const std::string& why);
    void answered(const HttpRequest& request, const HttpResponse& response, bool handled);
    HttpResponse metrics(const HttpRequest& request);

    ShareMetrics metrics_;
    std::atomic<int> decodes_{0};
    bool logRequests_;
    std::unique_ptr<IPictureStore> store_;
    std::unique_ptr<IUploadLimit> limit_;
    std::string localUrl_;
    std::string metricsUrl_;
    std::string publicUrl_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<HttpServer> metricsHttp_;
    std::unique_ptr<PictureExpiry> expiry_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace share

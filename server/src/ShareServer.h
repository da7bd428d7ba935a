#pragma once

#include "ClientAddress.h"
#include "HttpServer.h"
#include "IPictureStore.h"
#include "ListenSocket.h"
#include "UploadLimiter.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
};

// The routes of the share server:
//   POST /UploadFromGallery.ashx  the fields text and imageData; answers the page address
//   GET  /p/ID                    the picture's page
//   GET  /p/ID.jpg                the picture
//   GET  /Policy.html             the terms of use
// Every refusal is a 4xx (or 507 when the disk is short) with its reason in one line, and stores
// nothing. A picture taken down answers 410.
class ShareServer {
public:
    static constexpr std::size_t MaxNameCharacters = 200;

    // Opens the store and starts serving (std::runtime_error when either cannot be done).
    explicit ShareServer(const ServerSettings& settings);
    ~ShareServer();

    // The address a client on this machine reaches the server at.
    const std::string& url() const { return localUrl_; }
    int port() const;

    // Waits until stop(); returns at once when stop() came first.
    void run();
    // From any thread.
    void stop();

    // Why a name cannot be a picture's name, or empty when it can.
    static std::string nameProblem(const std::string& name);

private:
    std::optional<HttpResponse> screen(const HttpRequest& request) const;
    HttpResponse serve(const HttpRequest& request);
    HttpResponse upload(const HttpRequest& request);
    HttpResponse page(const std::string& id);
    HttpResponse picture(const std::string& id);

    std::unique_ptr<IPictureStore> store_;
    std::unique_ptr<IUploadLimit> limit_;
    std::string localUrl_;
    std::string publicUrl_;
    std::unique_ptr<HttpServer> http_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace share

#pragma once

#include "PictureStore.h"
#include "UploadLimiter.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace share {

// What the server is told at start.
struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::string dataDir = ".";
    std::string publicUrl;        // the base of the page addresses; empty: from the address bound
    int uploadsPerMinute = 30;    // per sender address; 0: no limit
    int readTimeoutSeconds = 10;  // a client that sends nothing for this long is dropped
    int threads = 32;
};

// The routes of the share server:
//   POST /UploadFromGallery.ashx  the fields text and imageData; answers the page address
//   GET  /p/ID                    the picture's page
//   GET  /p/ID.jpg                the picture
//   GET  /Policy.html             the terms of use
// Every refusal is a 4xx with its reason in one line, and stores nothing.
class ShareServer {
public:
    static constexpr std::size_t MaxBodyBytes = 10 * 1024 * 1024;
    static constexpr std::size_t MaxNameCharacters = 200;

    // Opens the store (std::runtime_error when it cannot) and binds the address (the same when it
    // is taken).
    explicit ShareServer(const ServerSettings& settings);
    ~ShareServer();

    int port() const { return port_; }

    // Serves until stop(); returns at once when stop() came first.
    void run();
    // From any thread.
    void stop();

    // Why a name cannot be a picture's name, or empty when it can.
    static std::string nameProblem(const std::string& name);

private:
    void upload(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void page(const httplib::Request& request, httplib::Response& response);
    void picture(const httplib::Request& request, httplib::Response& response);

    PictureStore store_;
    UploadLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::string publicUrl_;
};

}  // namespace share

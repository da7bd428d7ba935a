#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace share {

// One request as the server's routes see it, once its framing has been checked.
struct HttpRequest {
    std::string method;
    std::string path;  // without the query
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
    std::string body;
    std::string peer;    // the numeric address of the other end of the connection
    std::string sender;  // who sent it: the peer, or behind a trusted proxy the sender it names

    // The value of a header (names compared without case), or empty.
    std::string header(const std::string& name) const;
    // How many times a header came.
    int count(const std::string& name) const;
};

// An open file an answer sends as it reads it, so a slow reader costs no copy of it in memory.
class ResponseFile {
public:
    ResponseFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~ResponseFile();
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;

    std::uint64_t size() const { return size_; }
    // The descriptor, from now on closed by the caller; -1 once taken.
    int release();

private:
    int fd_;
    std::uint64_t size_;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    // What follows the headers: the first of these that is set.
    std::shared_ptr<ResponseFile> file;
    std::shared_ptr<const std::string> sharedBody;  // the same bytes, shared by every answer that sends them
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false;  // the connection ends once this is sent

    // A refusal: the status and its reason in one line.
    static HttpResponse refusal(int status, const std::string& reason);
};

bool sameHeaderName(const std::string& a, const std::string& b);

}  // namespace share

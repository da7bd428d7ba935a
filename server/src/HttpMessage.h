#pragma once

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
    std::string peer;  // the numeric address of the other end of the connection

    // The value of a header (names compared without case), or empty.
    std::string header(const std::string& name) const;
    // How many times a header came.
    int count(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false;  // the connection ends once this is sent

    // A refusal: the status and its reason in one line.
    static HttpResponse refusal(int status, const std::string& reason);
};

bool sameHeaderName(const std::string& a, const std::string& b);

}  // namespace share

/*
 * Finds request headers by scanning them in order, and closes an answer's file unless its
 * descriptor was taken.
 */
#include "HttpMessage.h"

#include <strings.h>
#include <unistd.h>

namespace share {

bool sameHeaderName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The first match wins; count() tells a header sent empty from an absent one.
std::string HttpRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameHeaderName(key, name)) return value;
    return {};
}

int HttpRequest::count(const std::string& name) const {
    int n = 0;
    for (const auto& header : headers) n += sameHeaderName(header.first, name) ? 1 : 0;
    return n;
}

ResponseFile::~ResponseFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The -1 left behind keeps the destructor from closing what the caller now owns.
int ResponseFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

HttpResponse HttpResponse::refusal(int status, const std::string& reason) {
    HttpResponse response;
    response.status = status;
    response.body = reason + "\n";
    return response;
}

}  // namespace share

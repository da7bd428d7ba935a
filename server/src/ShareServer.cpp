#include "ShareServer.h"

#include "Base64.h"
#include "FormDecoder.h"
#include "JpegCheck.h"
#include "Pages.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <httplib.h>

namespace share {
namespace {

constexpr const char* TextType = "text/plain; charset=utf-8";
constexpr const char* HtmlType = "text/html; charset=utf-8";

void refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    response.set_content(reason + "\n", TextType);
}

void logLine(const std::string& line) { std::fprintf(stderr, "smudge-share-server: %s\n", line.c_str()); }

const char* defaultReason(int status) {
    switch (status) {
        case 400:
            return "the request could not be read";
        case 404:
            return "nothing here";
        case 405:
            return "this method is not served here";
        case 408:
            return "the request came too slowly";
        case 413:
            return "the body is larger than 10 MB";
        case 414:
            return "the address is too long";
        default:
            return "the request was refused";
    }
}

bool isHtmlPage(const httplib::Request& request) { return request.path.rfind("/p/", 0) == 0; }

}  // namespace

ShareServer::ShareServer(const ServerSettings& settings)
    : store_(settings.dataDir),
      limiter_(settings.uploadsPerMinute),
      http_(std::make_unique<httplib::Server>()) {
    const int threads = settings.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    http_->set_payload_max_length(MaxBodyBytes);
    http_->set_read_timeout(settings.readTimeoutSeconds, 0);
    http_->set_write_timeout(settings.readTimeoutSeconds, 0);
    http_->set_default_headers({{"Content-Security-Policy", Pages::ContentSecurityPolicy},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"}});

    // The body is read here rather than by the library, which refuses forms larger than 8 KB.
    http_->Post(
        "/UploadFromGallery.ashx", [this](const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& read) {
            std::string body;
            const bool whole = read([&body](const char* data, std::size_t length) {
                body.append(data, length);
                return body.size() <= MaxBodyBytes;
            });
            const std::string announced = request.get_header_value("Content-Length");
            if (body.size() > MaxBodyBytes || std::strtoull(announced.c_str(), nullptr, 10) > MaxBodyBytes)
                return refuse(response, 413, defaultReason(413));
            if (!whole) return refuse(response, 400, "the body was cut short");
            upload(request, body, response);
        });
    http_->Get(
        R"(/p/([0-9a-f]{32})\.jpg)",
        [this](const httplib::Request& request, httplib::Response& response) { picture(request, response); });
    http_->Get(R"(/p/([0-9a-f]{32}))", [this](const httplib::Request& request, httplib::Response& response) {
        page(request, response);
    });
    http_->Get("/Policy.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Pages::policy(), HtmlType);
    });
    http_->Get("/share.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Pages::style(), "text/css; charset=utf-8");
    });
    // Refusals that the library makes itself (too large, cut short, unknown address) get a reason too.
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 404 && isHtmlPage(request))
                response.set_content(Pages::notFound(), HtmlType);
            else
                response.set_content(std::string(defaultReason(response.status)) + "\n", TextType);
            return httplib::Server::HandlerResponse::Handled;
        }));

    if (settings.port == 0)
        port_ = http_->bind_to_any_port(settings.host);
    else
        port_ = http_->bind_to_port(settings.host, settings.port) ? settings.port : -1;
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
    publicUrl_ = settings.publicUrl.empty() ? "http://" + settings.host + ":" + std::to_string(port_)
                                             : settings.publicUrl;
    while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
}

ShareServer::~ShareServer() = default;

void ShareServer::run() { http_->listen_after_bind(); }

void ShareServer::stop() { http_->stop(); }

std::string ShareServer::nameProblem(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80)
            length = 1, code = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else
            return "the name is not UTF-8";
        if (i + length > name.size()) return "the name is not UTF-8";
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return "the name is not UTF-8";
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past the last one are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return "the name is not UTF-8";
        i += length;
        if (++characters > MaxNameCharacters) return "the name is longer than 200 characters";
    }
    return {};
}

void ShareServer::upload(const httplib::Request& request, const std::string& body,
                         httplib::Response& response) {
    if (!limiter_.admit(request.remote_addr))
        return refuse(response, 429, "too many uploads from this address; try again in a minute");
    if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return refuse(response, 415, "the body must be application/x-www-form-urlencoded");
    const auto form = FormDecoder::decode(body);
    if (!form) return refuse(response, 400, "the body is not a well-formed form");
    const auto text = form->find("text");
    const auto imageData = form->find("imageData");
    if (text == form->end() || imageData == form->end())
        return refuse(response, 400, "the form needs the fields text and imageData");
    if (auto problem = nameProblem(text->second); !problem.empty()) return refuse(response, 400, problem);
    const auto jpeg = decodeBase64(imageData->second);
    if (!jpeg || jpeg->empty()) return refuse(response, 400, "imageData is not Base64");
    if (auto problem = JpegCheck::problem(*jpeg); !problem.empty()) return refuse(response, 400, problem);
    const auto id = store_.add(text->second, *jpeg);
    if (!id) {
        logLine("could not store a picture of " + std::to_string(jpeg->size()) + " bytes");
        return refuse(response, 500, "the picture could not be stored");
    }
    logLine("stored " + *id + " (" + std::to_string(jpeg->size()) + " bytes)");
    response.set_content(publicUrl_ + "/p/" + *id, TextType);
}

void ShareServer::page(const httplib::Request& request, httplib::Response& response) {
    const std::string id = request.matches[1];
    const auto name = store_.name(id);
    if (!name) {
        response.status = 404;
        return response.set_content(Pages::notFound(), HtmlType);
    }
    response.set_content(Pages::picture(id, *name), HtmlType);
}

void ShareServer::picture(const httplib::Request& request, httplib::Response& response) {
    const std::string id = request.matches[1];
    const auto path = store_.file(id);
    if (!path) return refuse(response, 404, "no such picture");
    std::ifstream in(*path, std::ios::binary);
    if (!in) return refuse(response, 404, "no such picture");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pictures never change: an id names one picture for good.
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
    response.set_content(std::move(bytes), "image/jpeg");
}

}  // namespace share

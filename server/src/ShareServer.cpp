/*
 * Answers the upload, page, picture and take-down routes through one HttpServer and, when asked
 * for, the metrics through a second. The server is handed three callbacks: screen() can refuse a
 * request by its method and headers, serve() picks the handler by path, and answered() counts and
 * logs the answer. The handlers share the store, the upload limit, the metrics and an atomic count
 * of decodes. The constructor makes the store and the limit before the servers whose threads use
 * them, and stop() ends both servers before it wakes run().
 */
#include "ShareServer.h"

#include "Base64.h"
#include "DeleteToken.h"
#include "FormDecoder.h"
#include "JpegCheck.h"
#include "PageLanguage.h"
#include "Pages.h"
#include "ServerLog.h"
#include "Storage.h"
#include "TimedPictureStore.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace share {
namespace {

// Matched whole and with its case by screen(), serve() and routeOf(), so the three agree on what
// an upload is.
constexpr const char* UploadPath = "/UploadFromGallery.ashx";
constexpr const char* HtmlType = "text/html; charset=utf-8";

// Throws when the file cannot be opened, which makes the constructor fail rather than serve
// without TLS. A file that opens but is empty comes back as an empty string.
std::string readFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read the TLS ") + what + " " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The certificate's path alone decides: when it is empty the key is not looked at and the server
// speaks plain HTTP. Once it is set the key must open too, so an empty key path throws.
std::optional<TlsFiles> tlsFiles(const ServerSettings& settings) {
    if (settings.tlsCertificate.empty()) return std::nullopt;
    return TlsFiles{readFile(settings.tlsCertificate, "certificate"), readFile(settings.tlsKey, "key")};
}

// The id in /p/ID or /p/ID.jpg, or empty.
std::string pictureId(const std::string& path, bool jpeg) {
    // With jpeg false the suffix is empty and all that follows /p/ must pass isPictureId(). For
    // /p/abc.jpg with jpeg true, 10 characters long, the id is the 10 - 3 - 4 = 3 characters from
    // position 3: abc.
    const std::string suffix = jpeg ? ".jpg" : "";
    // The length is tested before anything is subtracted from it, since the sizes are unsigned:
    // /p/ with jpeg true is 3 long, and 3 - 4 would wrap to a position past the end, where
    // compare() throws.
    if (path.rfind("/p/", 0) != 0 || path.size() < 3 + suffix.size()) return {};
    if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return {};
    const std::string id = path.substr(3, path.size() - 3 - suffix.size());
    return isPictureId(id) ? id : std::string();
}

// The reader's languages: every Accept-Language line of the request, as one list.
std::string acceptLanguageOf(const HttpRequest& request) {
    std::string languages;
    for (const auto& [name, value] : request.headers) {
        if (!sameHeaderName(name, "Accept-Language")) continue;
        // HTTP lets a list header be split over several lines, to be joined by commas in their
        // order: "es" and "en;q=0.5" become "es, en;q=0.5".
        if (!languages.empty()) languages += ", ";
        languages += value;
    }
    return languages;
}

// A page in the reader's language; a cache keeps one copy a language.
HttpResponse html(int status, std::string body, const PageLanguage& language) {
    HttpResponse response;
    response.status = status;
    response.contentType = HtmlType;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Language", language.tag);
    response.headers.emplace_back("Vary", "Accept-Language");
    return response;
}

// HTTP wants a 405 to name the methods the address does take, so callers pass the finished list
// for the Allow header.
HttpResponse notAllowed(const char* allowed) {
    HttpResponse response = HttpResponse::refusal(405, "this method is not served here");
    response.headers.emplace_back("Allow", allowed);
    return response;
}

// The metrics are asked for rarely, and never with a body.
constexpr int MetricsWorkers = 1;

// What the metrics and the log call the route of a request: the server's own words, never the path.
const char* routeOf(const HttpRequest& request) {
    // Follows the same order as serve(), so a request is counted under the handler that got it.
    // Each word returned is in ShareMetrics::Routes; a new one has to be added there too, or it is
    // counted as "other".
    if (request.path == UploadPath) return "upload";
    if (request.path == "/Policy.html") return "policy";
    if (request.path == "/share.css") return "style";
    if (request.path == "/healthz") return "health";
    if (!pictureId(request.path, true).empty()) return "picture";
    if (!pictureId(request.path, false).empty()) return request.method == "DELETE" ? "delete" : "page";
    return "other";
}

// Why the server itself refused an upload, from the status it gave.
const char* refusalOf(int status) {
    // Sees only the statuses of uploads that serve() did not answer, such as the 405 of screen().
    // Each word is one of ShareMetrics::Reasons, and a status without a case of its own counts as
    // bad_request.
    switch (status) {
        case 413:
            return "too_large";
        case 503:
            return "busy";
        case 431:
            return "headers_too_large";
        case 405:
            return "wrong_method";
        default:
            return "bad_request";
    }
}

// Only the methods a client of ours sends, so a log line holds nothing a client chose.
const char* methodOf(const HttpRequest& request) {
    for (const char* method : {"GET", "HEAD", "POST", "DELETE"})
        if (request.method == method) return method;
    // The comparison is exact, so PUT and a lower-case "get" both end here.
    return "OTHER";
}

}  // namespace

// The order of the steps matters: store_, limit_ and publicUrl_ are set before http_ is made,
// because its threads read them without a lock as soon as requests come in.
ShareServer::ShareServer(const ServerSettings& settings) : logRequests_(settings.logRequests) {
    ClientAddress clients(settings.trustedProxies);
    // Every thread that may ask the store at once: both lanes of workers, the metrics' and the expiry.
    const int storeThreads = settings.limits.threads + HttpServer::viewThreads(settings.limits.threads) +
                             HttpServer::viewThreads(MetricsWorkers) + 1;
    // The setting counts megabytes of 1024 * 1024 bytes: the default of 256 becomes 268435456.
    Storage storage =
        Storage::open(settings.dataDir, settings.database, settings.minFreeMegabytes * 1024 * 1024,
                      settings.uploadsPerMinute, storeThreads, std::chrono::seconds(settings.sweepSeconds));
    // The wrapper is given metrics_, which is declared before store_ and so is destroyed after it.
    store_ = std::make_unique<TimedPictureStore>(std::move(storage.pictures), metrics_);
    limit_ = std::move(storage.limit);
    // Read before ListenSocket::open() is called, so a file that cannot be read stops the start
    // before an address is bound.
    const auto tls = tlsFiles(settings);
    const int listenFd = settings.listenFd >= 0 ? settings.listenFd : ListenSocket::open(settings.listen);
    localUrl_ = ListenSocket::url(listenFd, tls.has_value());
    // Trailing slashes are cut because upload() appends "/p/" and the id, and a base ending in a
    // slash would give "//p/". Only the copy is cut; localUrl_ stays as it was for port().
    publicUrl_ = settings.publicUrl.empty() ? localUrl_ : settings.publicUrl;
    while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
    http_ = std::make_unique<HttpServer>(
        listenFd, settings.limits, tls, std::move(clients),
        [this](const HttpRequest& request) { return screen(request); },
        [this, https = tls.has_value()](const HttpRequest& request) {
            // The headers are added here rather than in the handlers, so whatever serve() answers
            // carries them, its refusals included.
            HttpResponse response = serve(request);
            response.headers.emplace_back("Content-Security-Policy", Pages::ContentSecurityPolicy);
            // Keeps a browser from guessing another type for a body than the one declared.
            response.headers.emplace_back("X-Content-Type-Options", "nosniff");
            // The address of a page is all that is needed to see its picture; this keeps it out of
            // the requests a browser makes when it follows a link from there.
            response.headers.emplace_back("Referrer-Policy", "no-referrer");
            // A browser that once reached the pages over TLS never asks for them in the clear again.
            if (https) response.headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
            return response;
        },
        [this](const HttpRequest& request, const HttpResponse& response, bool handled) {
            answered(request, response, handled);
        });
    if (settings.metricsListen) {
        HttpLimits limits;
        limits.threads = MetricsWorkers;
        limits.connections = 64;
        const int metricsFd = ListenSocket::open(*settings.metricsListen);
        // The false says plain HTTP, in step with the std::nullopt passed below in place of the
        // TLS files.
        metricsUrl_ = ListenSocket::url(metricsFd, false) + "/metrics";
        metricsHttp_ = std::make_unique<HttpServer>(
            metricsFd, limits, std::nullopt, ClientAddress(),
            [](const HttpRequest& request) -> std::optional<HttpResponse> {
                // Only the method is judged here and the path in metrics(), so a POST to an
                // unknown path answers 405 and a GET to it 404.
                if (request.method != "GET" && request.method != "HEAD") return notAllowed("GET, HEAD");
                return std::nullopt;
            },
            [this](const HttpRequest& request) { return metrics(request); });
    }
    // Made last because it works on *store_; being declared after store_, it is also destroyed
    // before it. With keepDays at 0 or below there is no expiry at all.
    if (settings.keepDays > 0) expiry_ = std::make_unique<PictureExpiry>(*store_, settings.keepDays);
}

// The HTTP server closes the listening socket when it stops.
ShareServer::~ShareServer() { stop(); }

// Takes what follows the last colon, since the scheme has a colon too and an IPv6 host has
// several: an address ending in ":8080" gives 8080.
int ShareServer::port() const { return std::stoi(localUrl_.substr(localUrl_.rfind(':') + 1)); }

// stopping_ is tested under mutex_, so a stop() between the test and the wait is not missed, and a
// spurious wake goes back to waiting. Once stop() has begun, a new call returns at once, even
// while the servers are still closing.
void ShareServer::run() {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_; });
}

void ShareServer::stop() {
    {
        // The lock covers the flag alone: the first caller does the stopping without holding it,
        // and a later one returns without waiting for the first to finish.
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    // The metrics server goes first, because its handler reads counts from http_.
    if (metricsHttp_) metricsHttp_->stop();
    if (http_) http_->stop();
    stopped_.notify_all();
}

// Uses no member, so any number of threads may run it at once. Nothing returned means the request
// may go on. Unknown paths are held to GET and HEAD as well, so a POST to one answers 405 here,
// while a GET gets its 404 from serve().
std::optional<HttpResponse> ShareServer::screen(const HttpRequest& request) const {
    if (request.path == UploadPath) {
        if (request.method != "POST") return notAllowed("POST");
    } else if (!pictureId(request.path, false).empty()) {
        if (request.method != "GET" && request.method != "HEAD" && request.method != "DELETE")
            return notAllowed("GET, HEAD, DELETE");
    } else if (request.method != "GET" && request.method != "HEAD") {
        return notAllowed("GET, HEAD");
    }
    // Nothing but an upload has a body to read.
    const std::string length = request.header("Content-Length");
    // A POST that comes this far is an upload, as the tests above refused it on any other path. A
    // length of "0" is let through for clients that send it without a body; the test is on the
    // text, so "00" is refused.
    if (request.method != "POST" &&
        (request.count("Transfer-Encoding") > 0 || (!length.empty() && length != "0")))
        return HttpResponse::refusal(400, "only an upload has a body");
    return std::nullopt;
}

// Under /p/ the order counts: the form with .jpg is tried first, then the bare id, and what is
// left gets the not-found page in the reader's language. Elsewhere an unknown path gets a plain
// line. HEAD goes through the same handlers as GET.
HttpResponse ShareServer::serve(const HttpRequest& request) {
    if (request.path == UploadPath) return upload(request);
    if (request.path == "/Policy.html") {
        const PageLanguage& reader = PageLanguage::forReader(acceptLanguageOf(request));
        HttpResponse response = html(200, Pages::policy(reader), reader);
        // The terms change only with the server's own build: an hour's copy is never far behind.
        response.headers.emplace_back("Cache-Control", "public, max-age=3600");
        return response;
    }
    if (request.path == "/healthz") return health();
    if (request.path == "/share.css") {
        HttpResponse response;
        response.contentType = "text/css; charset=utf-8";
        response.body = Pages::style();
        return response;
    }
    if (auto id = pictureId(request.path, true); !id.empty()) return picture(id);
    if (auto id = pictureId(request.path, false); !id.empty())
        return request.method == "DELETE" ? takeDown(request, id) : page(request, id);
    if (request.path.rfind("/p/", 0) == 0) {
        const PageLanguage& reader = PageLanguage::forReader(acceptLanguageOf(request));
        return html(404, Pages::notFound(reader), reader);
    }
    return HttpResponse::refusal(404, "nothing here");
}

// Walks the name one UTF-8 sequence at a time: the lead byte gives the length and the top bits,
// and each byte after it adds six more. The limit counts code points, not bytes, so 200 times é
// passes with its 400 bytes. An empty name passes, as the loop never runs.
std::optional<std::string> ShareServer::nameProblem(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // C0 and C1 could only start overlong forms, and F5 and above only code points past
        // 10FFFF. They fall to the last branch, together with continuation bytes that have no
        // lead.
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
        // Tested before the loop reads on: a name ending in a lone E2 would otherwise be read past
        // its end.
        if (i + length > name.size()) return "the name is not UTF-8";
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return "the name is not UTF-8";
            // For é, the bytes C3 A9: C3 & 1F leaves 3, and 3 << 6 joined with 29 gives E9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past the last one are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return "the name is not UTF-8";
        // Refuses line breaks and tabs too, which are below 20, and the second control block from
        // 80 to 9F, which takes two bytes in UTF-8.
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F))
            return "the name holds control characters";
        i += length;
        // Counted before it is compared, so exactly 200 characters pass and the 201st is refused.
        if (++characters > MaxNameCharacters) return "the name is longer than 200 characters";
    }
    return std::nullopt;
}

// The checks run from cheap to costly, so most bad requests end before a byte is written or a
// picture is decoded. Each refusal goes through refuseUpload() and is counted once under its
// reason.
HttpResponse ShareServer::upload(const HttpRequest& request) {
    // Senders are limited by this key; one for whom it comes out empty is limited by the sender
    // text itself, rather than sharing an empty key with others.
    std::string limitKey = ClientAddress::limitKey(request.sender);
    if (limitKey.empty()) limitKey = request.sender;
    const auto tooMany = [this] {
        return refuseUpload("rate_limited", 429, "too many uploads from this address; try again in a minute");
    };
    // Asked early, so a sender over the limit costs no decoding. take() below has to be tested as
    // well, because other uploads under the same key may have used up the rest in between.
    if (!limit_->allows(limitKey)) return tooMany();
    // Only the start is compared, so a charset parameter after the type is accepted.
    if (request.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return refuseUpload("wrong_type", 415, "the body must be application/x-www-form-urlencoded");
    const auto form = FormDecoder::decode(request.body, {"text", "imageData"});
    if (!form) return refuseUpload("bad_form", 400, "the body is not a well-formed form");
    const auto text = form->find("text");
    const auto imageData = form->find("imageData");
    if (text == form->end() || imageData == form->end())
        return refuseUpload("bad_form", 400, "the form needs the fields text and imageData");
    if (auto problem = nameProblem(text->second)) return refuseUpload("bad_name", 400, *problem);
    const auto jpeg = decodeBase64(imageData->second);
    if (!jpeg || jpeg->empty()) return refuseUpload("bad_base64", 400, "imageData is not Base64");
    // Asked with the decoded size, which is what goes to the disk: about three quarters of the
    // Base64 text.
    if (!store_->hasRoomFor(jpeg->size())) {
        logLine("refused a picture of " + std::to_string(jpeg->size()) +
                " bytes: the disk is short of space");
        return refuseUpload("disk_short", 507, "the server is short of space; try again later");
    }
    // From here on the upload costs a decode, stored or not.
    if (!limit_->take(limitKey)) return tooMany();
    // Its bytes go to the disk while the picture is checked; a refused one leaves nothing.
    auto draft = store_->draft(*jpeg);
    // The draft may be null by now, when its bytes could not be written. That is looked at only
    // after this check, so a bad picture gets its 400 either way.
    if (auto problem = checked(*jpeg)) return refuseUpload("bad_picture", 400, *problem);
    // The token goes into the answer and only its hash into the store. Without a token or a hash
    // nothing is added and the upload fails, so no picture is kept that its sharer could not take
    // down.
    const auto token = DeleteToken::fresh();
    const std::string tokenHash = token ? DeleteToken::hash(*token) : std::string();
    const auto id =
        draft && !tokenHash.empty() ? store_->add(text->second, tokenHash, std::move(draft)) : std::nullopt;
    if (!id) {
        logLine("could not store a picture of " + std::to_string(jpeg->size()) + " bytes");
        return refuseUpload("store_failed", 500, "the picture could not be stored");
    }
    metrics_.uploadStored();
    // Only a prefix is logged, since the whole id is the picture's address.
    logLine("stored " + idPrefix(*id) + "... (" + std::to_string(jpeg->size()) + " bytes)");
    HttpResponse response;
    response.body = publicUrl_ + "/p/" + *id;
    // For the one who shared it alone: no cache may keep it.
    response.headers.emplace_back(DeleteTokenHeader, *token);
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

// The count is tied to a scope: the destructor of Counted takes it back on every way out, also
// when the check throws, which would otherwise leave the metric too high for good. It is atomic
// because several uploads may be checked at once.
std::optional<std::string> ShareServer::checked(const std::string& jpeg) {
    struct Counted {
        std::atomic<int>& decodes;
        explicit Counted(std::atomic<int>& d) : decodes(d) { ++decodes; }
        ~Counted() { --decodes; }
    } counted(decodes_);
    return JpegCheck::problem(jpeg);
}

// reason is a word of ShareMetrics::Reasons and goes to the metrics alone; why is what the sender
// reads.
HttpResponse ShareServer::refuseUpload(const char* reason, int status, const std::string& why) {
    metrics_.uploadRefused(reason);
    return HttpResponse::refusal(status, why);
}

// Whether the picture is there is answered before the token is looked at, with the same 410 and
// 404 that page() gives.
HttpResponse ShareServer::takeDown(const HttpRequest& request, const std::string& id) {
    const Lookup found = store_->deleteHash(id);
    if (found.presence == Presence::Deleted) return HttpResponse::refusal(410, "the picture was taken down");
    if (found.presence == Presence::Missing) return HttpResponse::refusal(404, "no such picture");
    // The header must come exactly once, so there is no question which of two values counts.
    if (request.count(DeleteTokenHeader) != 1 ||
        !DeleteToken::matches(request.header(DeleteTokenHeader), found.value))
        return HttpResponse::refusal(403, "this is not the picture's delete token");
    // Another request with the token may have taken it down in between.
    if (!store_->remove(id)) return HttpResponse::refusal(410, "the picture was taken down");
    logLine("took down " + idPrefix(id) + "... at its sharer's request");
    HttpResponse response;
    response.body = "taken down\n";
    return response;
}

// The store is asked anew for each request, and no-store keeps a cache from repeating an old
// answer. The status alone tells the result, for probes that do not read the body.
HttpResponse ShareServer::health() {
    const bool up = store_->answers();
    HttpResponse response;
    response.status = up ? 200 : 503;
    response.body = up ? "ok\n" : "the store does not answer\n";
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

// Counts first, then logs only when that is switched on. The route is compared as a std::string
// because == on two const char* would compare addresses.
void ShareServer::answered(const HttpRequest& request, const HttpResponse& response, bool handled) {
    const char* route = routeOf(request);
    metrics_.answered(route, response.status);
    // The handler counts the reasons of its own refusals.
    if (!handled && route == std::string("upload")) metrics_.uploadRefused(refusalOf(response.status));
    if (!logRequests_) return;
    // Empty for routes without a picture, whose line is then just method, route and status: "GET
    // health 200".
    const std::string id = pictureId(request.path, true).empty() ? pictureId(request.path, false)
                                                                 : pictureId(request.path, true);
    logLine(std::string(methodOf(request)) + " " + route + (id.empty() ? "" : " " + idPrefix(id) + "...") +
            " " + std::to_string(response.status));
}

HttpResponse ShareServer::metrics(const HttpRequest& request) {
    if (request.path != "/metrics") return HttpResponse::refusal(404, "the metrics are at /metrics");
    ShareMetrics::Now now;
    now.storedBytes = store_->heldBytes();
    // http_ needs no null test: it is made before the server that calls this, and stopped after
    // it.
    now.uploadBodyBytes = http_->bodyBytes();
    now.connections = http_->connections();
    now.decodes = decodes_.load();
    HttpResponse response;
    // The version is that of Prometheus's text format, not of this server.
    response.contentType = "text/plain; version=0.0.4; charset=utf-8";
    response.body = metrics_.text(now);
    return response;
}

HttpResponse ShareServer::page(const HttpRequest& request, const std::string& id) {
    const PageLanguage& reader = PageLanguage::forReader(acceptLanguageOf(request));
    const Lookup found = store_->name(id);
    if (found.presence == Presence::Deleted) return html(410, Pages::gone(reader), reader);
    if (found.presence == Presence::Missing) return html(404, Pages::notFound(reader), reader);
    HttpResponse response = html(200, Pages::picture(id, found.value, reader), reader);
    // A cache may keep the page but has to ask again before using it, so a picture taken down
    // shows as gone on the next visit.
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

HttpResponse ShareServer::picture(const std::string& id) {
    PictureLookup found = store_->picture(id);
    if (found.presence == Presence::Deleted) return HttpResponse::refusal(410, "the picture was taken down");
    if (found.presence == Presence::Missing) return HttpResponse::refusal(404, "no such picture");
    HttpResponse response;
    response.contentType = "image/jpeg";
    // A store may hand over an open file or bytes in memory; both are passed on, and the one not
    // used stays empty. SqlitePictureStore fills only the file.
    response.file = std::move(found.file);
    response.sharedBody = std::move(found.bytes);
    // A day: a picture taken down on request leaves the caches within one.
    response.headers.emplace_back("Cache-Control", "public, max-age=86400");
    return response;
}

}  // namespace share

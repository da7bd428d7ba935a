#include "host/HttpClient.h"

#include "host/UiThread.h"

#include <algorithm>
#include <cstring>
#include <set>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace host {
namespace {

using Error = QNetworkReply::NetworkError;

HttpClient::Failure failureOf(Error error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return HttpClient::Failure::Verification;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
            return HttpClient::Failure::Unreachable;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:  // dropped after the body went out
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:  // the stall limit aborts the request
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            return HttpClient::Failure::Network;
        default:
            return HttpClient::Failure::InputOutput;
    }
}

// Qt names a status of 400 and above as an error of its own; only one of the connection's (reset,
// closed, timed out) says the answer did not come whole.
bool onlyNamesTheStatus(Error error, int status) {
    return status >= 400 &&
           !(error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError);
}

bool isStall(Error error) {
    return error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
}

HttpClient::Response failed(HttpClient::Failure failure, std::string reason) {
    HttpClient::Response response;
    response.failure = failure;
    response.error = std::move(reason);
    return response;
}

// A request body that is read once. When a connection drops after the body went out, Qt sends the
// whole request again on a new one by itself, and rewinds the body for it: a server that had
// stored the first would keep two copies. Refusing to rewind a body already read makes that drop
// the request's failure, so only the caller sends again.
// (Not a QBuffer: Qt reads a buffer's bytes directly, past any override.)
class OnceReadBody final : public QIODevice {
public:
    explicit OnceReadBody(QByteArray body) : body_(std::move(body)) {}

    bool isSequential() const override { return false; }
    qint64 size() const override { return body_.size(); }
    bool seek(qint64 position) override { return position >= furthest_ && QIODevice::seek(position); }

protected:
    qint64 readData(char* data, qint64 size) override {
        const qint64 read = std::min(size, body_.size() - pos());
        if (read <= 0) return 0;
        std::memcpy(data, body_.constData() + pos(), std::size_t(read));
        furthest_ = std::max(furthest_, pos() + read);
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray body_;
    qint64 furthest_ = 0;
};

// The body of one answer as it arrives, never more than the limit.
struct Transfer {
    QByteArray body;
    bool tooLarge = false;
};

}  // namespace

struct HttpClient::Impl {
    std::chrono::milliseconds stallLimit;
    std::size_t maxBody;
    QNetworkAccessManager manager;
    std::set<QNetworkReply*> inFlight;
    // Answers already posted to the UI thread check it, so none reaches a destroyed owner or
    // outlives cancelAll.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    QNetworkRequest request(const std::string& url) const {
        QNetworkRequest r(QUrl(QString::fromStdString(url)));
        r.setTransferTimeout(int(stallLimit.count()));
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Qt drops the stated length of a body it decompresses, and that length is what tells an
        // answer cut short.
        r.setRawHeader("Accept-Encoding", "identity");
        return r;
    }
    void watch(QNetworkReply* reply, std::function<void(Response)> done);
    void take(QNetworkReply& reply, Transfer& transfer) const;
    Response answerOf(QNetworkReply& reply, Transfer& transfer) const;
};

HttpClient::HttpClient(std::chrono::milliseconds stallLimit, std::size_t maxBody)
    : impl_(std::make_unique<Impl>()) {
    impl_->stallLimit = stallLimit;
    impl_->maxBody = maxBody;
}

HttpClient::~HttpClient() { cancelAll(); }

void HttpClient::cancelAll() {
    for (QNetworkReply* reply : impl_->inFlight) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
        UiThread::endBackgroundWork();
    }
    impl_->inFlight.clear();
    impl_->alive = std::make_shared<bool>(true);
}

std::string HttpClient::formEncode(const Fields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(QString::fromStdString(name));
        body += '=';
        body += QByteArray::fromStdString(value).toPercentEncoding();
    }
    return body.toStdString();
}

void HttpClient::postForm(const std::string& url, const Fields& fields, const Fields& headers,
                          std::function<void(Response)> done) {
    post(url, "application/x-www-form-urlencoded", formEncode(fields), headers, std::move(done));
}

void HttpClient::post(const std::string& url, const std::string& contentType, const std::string& body,
                      const Fields& headers, std::function<void(Response)> done) {
    QNetworkRequest request = impl_->request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(contentType));
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    auto* device = new OnceReadBody(QByteArray::fromStdString(body));
    device->open(QIODevice::ReadOnly);
    QNetworkReply* reply = impl_->manager.post(request, device);
    device->setParent(reply);
    impl_->watch(reply, std::move(done));
}

void HttpClient::get(const std::string& url, const Fields& headers, std::function<void(Response)> done) {
    QNetworkRequest request = impl_->request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    impl_->watch(impl_->manager.get(request), std::move(done));
}

void HttpClient::deleteResource(const std::string& url, const Fields& headers,
                                std::function<void(Response)> done) {
    QNetworkRequest request = impl_->request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    impl_->watch(impl_->manager.deleteResource(request), std::move(done));
}

std::optional<std::string> HttpClient::Response::header(const std::string& name) const {
    const QByteArray wanted = QByteArray::fromStdString(name).toLower();
    for (const auto& [key, value] : headers)
        if (QByteArray::fromStdString(key).toLower() == wanted) return value;
    return std::nullopt;
}

void HttpClient::Impl::take(QNetworkReply& reply, Transfer& transfer) const {
    if (transfer.tooLarge) return;
    // One byte past the limit tells an answer that is too large; the rest is never read.
    const qint64 room = qint64(maxBody) - transfer.body.size();
    transfer.body += reply.read(room + 1);
    if (transfer.body.size() > qint64(maxBody)) {
        transfer.tooLarge = true;
        transfer.body.clear();
        reply.abort();
    }
}

HttpClient::Response HttpClient::Impl::answerOf(QNetworkReply& reply, Transfer& transfer) const {
    const std::string tooLarge = "answer over " + std::to_string(maxBody) + " bytes";
    if (transfer.tooLarge) return failed(Failure::InputOutput, tooLarge);
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const Error error = reply.error();
    if (status == 0) return failed(failureOf(error), reply.errorString().toStdString());
    if (error != QNetworkReply::NoError && !onlyNamesTheStatus(error, status)) {
        // The status came, the rest did not: a stall is the network's, anything else cut it off.
        return failed(isStall(error) ? Failure::Network : Failure::InputOutput,
                      "answer cut off: " + reply.errorString().toStdString());
    }
    take(reply, transfer);
    if (transfer.tooLarge) return failed(Failure::InputOutput, tooLarge);
    // Qt may end a body that a close cut short without an error; the stated length tells.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > transfer.body.size())
        return failed(Failure::InputOutput, "answer cut off: " + std::to_string(transfer.body.size()) +
                                                " of " + std::to_string(length.toLongLong()) + " bytes");
    Response response;
    response.status = status;
    response.body = transfer.body.toStdString();
    response.lengthStated = length.isValid();
    for (const auto& [name, value] : reply.rawHeaderPairs())
        response.headers.emplace_back(name.toStdString(), value.toStdString());
    return response;
}

void HttpClient::Impl::watch(QNetworkReply* reply, std::function<void(Response)> done) {
    // Ended when the reply finishes, or when the client drops it.
    UiThread::beginBackgroundWork();
    inFlight.insert(reply);
    // Qt then holds back no more than the client would read.
    reply->setReadBufferSize(qint64(maxBody) + 1);
    auto transfer = std::make_shared<Transfer>();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply, transfer] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!transfer->tooLarge && length.isValid() && length.toLongLong() > qint64(maxBody)) {
            transfer->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [this, reply, transfer] { take(*reply, *transfer); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, transfer, done = std::move(done)] {
        inFlight.erase(reply);
        Response response = answerOf(*reply, *transfer);
        reply->deleteLater();
        UiThread::post([alive = std::weak_ptr<bool>(alive), done, response] {
            if (alive.lock()) done(response);
        });
        UiThread::endBackgroundWork();
    });
}

}  // namespace host

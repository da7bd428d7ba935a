#include "host/HttpClient.h"

#include "host/UiThread.h"

#include <set>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace host {
namespace {

HttpClient::Failure failureOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return HttpClient::Failure::Verification;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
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

}  // namespace

struct HttpClient::Impl {
    std::chrono::milliseconds stallLimit;
    QNetworkAccessManager manager;
    std::set<QNetworkReply*> inFlight;
    // Answers already posted to the UI thread check it, so none reaches a destroyed owner.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void watch(QNetworkReply* reply, std::function<void(Response)> done);
    QNetworkRequest request(const std::string& url) const {
        QNetworkRequest r(QUrl(QString::fromStdString(url)));
        r.setTransferTimeout(int(stallLimit.count()));
        return r;
    }
};

HttpClient::HttpClient(std::chrono::milliseconds stallLimit) : impl_(std::make_unique<Impl>()) {
    impl_->stallLimit = stallLimit;
}

HttpClient::~HttpClient() {
    for (QNetworkReply* reply : impl_->inFlight) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
        UiThread::endBackgroundWork();
    }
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
    impl_->watch(impl_->manager.post(request, QByteArray::fromStdString(body)), std::move(done));
}

void HttpClient::get(const std::string& url, std::function<void(Response)> done) {
    impl_->watch(impl_->manager.get(impl_->request(url)), std::move(done));
}

void HttpClient::Impl::watch(QNetworkReply* reply, std::function<void(Response)> done) {
    // Ended when the reply finishes, or when the client drops it.
    UiThread::beginBackgroundWork();
    inFlight.insert(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done = std::move(done)] {
        inFlight.erase(reply);
        Response response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (response.status == 0) {
            response.failure = failureOf(reply->error());
            response.error = reply->errorString().toStdString();
        } else {
            response.body = reply->readAll().toStdString();
        }
        reply->deleteLater();
        UiThread::post([alive = std::weak_ptr<bool>(alive), done, response] {
            if (alive.lock()) done(response);
        });
        UiThread::endBackgroundWork();
    });
}

}  // namespace host

#include "host/analytics/HttpTransport.h"

#include "host/UiThread.h"

#include <set>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace host {
namespace {

// A collector that accepts the connection and never answers must not hold the queue for ever.
constexpr int TransferTimeoutMs = 15000;

}  // namespace

struct HttpTransport::Impl {
    QNetworkAccessManager manager;
    std::set<QNetworkReply*> inFlight;
    // Answers already posted to the UI thread check it, so none reaches a destroyed owner.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

HttpTransport::HttpTransport() : impl_(std::make_unique<Impl>()) {}

HttpTransport::~HttpTransport() {
    for (QNetworkReply* reply : impl_->inFlight) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
        UiThread::endBackgroundWork();
    }
}

void HttpTransport::postJson(const std::string& url, const std::string& body,
                             std::function<void(Response)> done) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(TransferTimeoutMs);
    UiThread::beginBackgroundWork();
    QNetworkReply* reply = impl_->manager.post(request, QByteArray::fromStdString(body));
    impl_->inFlight.insert(reply);
    Impl* impl = impl_.get();
    QObject::connect(reply, &QNetworkReply::finished, reply, [impl, reply, done = std::move(done)] {
        impl->inFlight.erase(reply);
        Response response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (response.status == 0) response.error = reply->errorString().toStdString();
        reply->deleteLater();
        UiThread::post([alive = std::weak_ptr<bool>(impl->alive), done, response] {
            if (alive.lock()) done(response);
        });
        UiThread::endBackgroundWork();
    });
}

}  // namespace host

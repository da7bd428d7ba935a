#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <string>
#include <vector>

namespace host::testing {

// A collector on 127.0.0.1 that records every POST and answers with a chosen status, or holds
// the request without answering. Its address is known before it listens, so that a client can
// meet it down first.
class LocalCollector {
public:
    struct Request {
        std::string contentType;
        std::string body;
    };

    LocalCollector() {
        // A port that nothing listens on now.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
    }

    bool listen() {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_.listen(QHostAddress::LocalHost, port_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hits"; }

    int status = 204;    // the answer to the next requests
    bool answer = true;  // false: keep every request waiting
    std::vector<Request> requests;

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        QByteArray head = buffer.left(headerEnd).toLower();
        int length = 0;
        std::string contentType;
        for (const QByteArray& line : head.split('\n')) {
            QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith("content-length:")) length = trimmed.mid(15).trimmed().toInt();
            if (trimmed.startsWith("content-type:")) contentType = trimmed.mid(13).trimmed().toStdString();
        }
        if (buffer.size() < headerEnd + 4 + length) return;
        requests.push_back({contentType, buffer.mid(headerEnd + 4, length).toStdString()});
        buffers_.erase(socket);
        if (!answer) return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) +
                           " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        socket->write(reply);
        socket->disconnectFromHost();
    }

    quint16 port_ = 0;
    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace host::testing

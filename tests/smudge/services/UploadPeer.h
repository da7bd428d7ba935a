#pragma once

#include "host/UiThread.h"
#include "smudge/utils/UuidUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace smudge::testing {

// A stand-in share server in Python (upload_peer.py: its modes are the first part of the path),
// which undoes the form encoding with its own urllib.parse, and a second server beside it that
// no request may ever reach.
class UploadPeer {
public:
    UploadPeer() : dir_(std::filesystem::temp_directory_path() / ("smudge-upload-" + UuidUtil::create())) {
        std::filesystem::create_directories(dir_);
        const std::string script = std::string(SMUDGE_SOURCE_DIR) + "/tests/smudge/services/upload_peer.py";
        const std::string command = "python3 '" + script + "' '" + received().string() + "' '" +
                                    (dir_ / "port").string() + "' " + std::to_string(getpid()) + " &";
        EXPECT_EQ(std::system(command.c_str()), 0);
        for (int i = 0; i < 200 && !std::filesystem::exists(dir_ / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream(dir_ / "port") >> port_;
    }
    ~UploadPeer() {
        std::system(("curl -s -o /dev/null " + origin() + "/quit").c_str());
        std::filesystem::remove_all(dir_);
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string address(const std::string& mode) const {
        return origin() + "/" + mode + "/UploadFromGallery.ashx?debug=false";
    }
    // From now on address("current") answers as `mode` does.
    void setMode(const std::string& mode) const {
        EXPECT_EQ(std::system(("curl -s -o /dev/null " + origin() + "/mode/" + mode).c_str()), 0);
    }
    // The page address the peer answers in the mode "ok".
    std::string page() const { return origin() + "/p/0123456789abcdef0123456789abcdef"; }

    // Every form received so far, decoded by Python.
    std::vector<QJsonObject> forms() const { return read(received()); }
    // Every request that reached the other server.
    std::vector<QJsonObject> elsewhere() const { return read(received().string() + ".elsewhere"); }

    // Lets answers land in real time until the peer holds `count` forms.
    bool waitForForms(std::size_t count) const {
        for (int i = 0; i < 200; ++i) {
            if (forms().size() >= count) return true;
            host::UiThread::settle(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::string field(const QJsonObject& form, const char* name) {
        const auto values = form["fields"].toObject()[name].toArray();
        return values.size() == 1 ? values[0].toString().toStdString()
                                  : std::string("<").append(std::to_string(values.size())).append(">");
    }

    // A port on this computer that refuses connections: bound a moment ago and closed again.
    static int refusingPort() {
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        const int port = server.serverPort();
        server.close();
        return port;
    }

private:
    static std::vector<QJsonObject> read(const std::filesystem::path& file) {
        std::vector<QJsonObject> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
        return out;
    }
    std::filesystem::path received() const { return dir_ / "received.jsonl"; }

    std::filesystem::path dir_;
    int port_ = 0;
};

}  // namespace smudge::testing

#include "smudge/services/PictureUploadService.h"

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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace smudge::testing {
namespace {

// A stand-in server in Python, which undoes the form encoding with its own urllib.parse.
class UploadPeer {
public:
    UploadPeer() : dir_(std::filesystem::temp_directory_path() / ("smudge-upload-" + UuidUtil::create())) {
        std::filesystem::create_directories(dir_);
        const std::string script = std::string(SMUDGE_SOURCE_DIR) + "/tests/smudge/services/upload_peer.py";
        const std::string command =
            "python3 '" + script + "' '" + received().string() + "' '" + (dir_ / "port").string() + "' &";
        EXPECT_EQ(std::system(command.c_str()), 0);
        for (int i = 0; i < 200 && !std::filesystem::exists(dir_ / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream(dir_ / "port") >> port_;
    }
    ~UploadPeer() {
        std::system(("curl -s -o /dev/null http://127.0.0.1:" + std::to_string(port_) + "/quit").c_str());
        std::filesystem::remove_all(dir_);
    }

    std::string address(const std::string& mode) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + mode +
               "/UploadFromGallery.ashx?debug=false";
    }
    // Every form received so far, decoded by Python.
    std::vector<QJsonObject> forms() const {
        std::vector<QJsonObject> out;
        std::ifstream in(received());
        for (std::string line; std::getline(in, line);)
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
        return out;
    }
    static std::string field(const QJsonObject& form, const char* name) {
        const auto values = form["fields"].toObject()[name].toArray();
        return values.size() == 1 ? values[0].toString().toStdString()
                                  : "<" + std::to_string(values.size()) + ">";
    }

private:
    std::filesystem::path received() const { return dir_ / "received.jsonl"; }
    std::filesystem::path dir_;
    int port_ = 0;
};

struct Outcome {
    std::vector<std::string> completed, failed;
};

void watch(PictureUploadService& service, Outcome& outcome) {
    service.uploadCompleted().subscribeOnce(
        [&outcome](const std::string& a) { outcome.completed.push_back(a); });
    service.failed().subscribeOnce([&outcome](const std::string& k) { outcome.failed.push_back(k); });
}

Outcome uploadOnce(PictureUploadService& service, const std::string& name, const std::string& data) {
    Outcome outcome;
    watch(service, outcome);
    service.uploadPicture(name, data);
    EXPECT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
    return outcome;
}

// A port that refuses connections: bound a moment ago and closed again.
int refusingPort() {
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const int port = server.serverPort();
    server.close();
    return port;
}

TEST(PictureUploadServiceTest, NamesAndLineBrokenBase64ArriveUnchanged) {
    UploadPeer peer;
    PictureUploadService service(peer.address("ok"));
    // Base64 of the app's kind, with "+", "/", "=" and a line feed after 76 characters.
    const std::string data = std::string(76, '+') + "\n" + "ab/c+d==";
    const std::vector<std::string> names{"con espacios", "Árbol de Begoña ¡sí!", "🐱 gatito 🌈", "a+b=c&d%20e",
                                         ""};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto outcome = uploadOnce(service, name, data);
        EXPECT_EQ(outcome.completed,
                  std::vector<std::string>{"http://127.0.0.1/p/0123456789abcdef0123456789abcdef"});
        EXPECT_TRUE(outcome.failed.empty());
    }
    const auto forms = peer.forms();
    ASSERT_EQ(forms.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(UploadPeer::field(forms[i], "text"), names[i]);
        EXPECT_EQ(UploadPeer::field(forms[i], "imageData"), data);
        EXPECT_EQ(forms[i]["contentType"].toString().toStdString(), "application/x-www-form-urlencoded");
        EXPECT_EQ(forms[i]["cacheControl"].toString().toStdString(), "no-cache");
        EXPECT_EQ(forms[i]["path"].toString().toStdString(), "/ok/UploadFromGallery.ashx?debug=false");
    }
}

TEST(PictureUploadServiceTest, FailuresAreToldApartByKind) {
    UploadPeer peer;
    struct Case {
        const char* what;
        std::string address;
        std::chrono::milliseconds stallLimit;
        const char* kind;
    };
    const std::vector<Case> cases{
        {"a refused connection",
         "http://127.0.0.1:" + std::to_string(refusingPort()) + "/UploadFromGallery.ashx",
         PictureUploadService::DefaultStallLimit, IPictureUploadService::NetworkError},
        {"a server that never answers", peer.address("hang"), std::chrono::milliseconds(400),
         IPictureUploadService::NetworkError},
        {"a server error", peer.address("error500"), PictureUploadService::DefaultStallLimit,
         IPictureUploadService::IOError},
        {"an answer that is not an address", peer.address("notaddress"),
         PictureUploadService::DefaultStallLimit, IPictureUploadService::IOError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureUploadService service(c.address, c.stallLimit);
        const auto outcome = uploadOnce(service, "Sol", "AAAA");
        EXPECT_TRUE(outcome.completed.empty());
        EXPECT_EQ(outcome.failed, std::vector<std::string>{c.kind});
    }
}

TEST(PictureUploadServiceTest, ARetryReachesOnlyItsOwnListeners) {
    UploadPeer peer;
    // The peer fails the first upload to this address and takes the second.
    PictureUploadService service(peer.address("flaky"));
    Outcome first, second;
    watch(service, first);
    service.uploadPicture("Sol", "AAAA");
    ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
    EXPECT_EQ(first.failed, std::vector<std::string>{IPictureUploadService::IOError});
    EXPECT_EQ(service.uploadCompleted().subscriberCount(), 0u);

    watch(service, second);
    service.uploadPicture("Sol", "AAAA");
    ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
    EXPECT_TRUE(first.completed.empty());
    EXPECT_EQ(second.completed.size(), 1u);
    EXPECT_TRUE(second.failed.empty());
    EXPECT_EQ(service.failed().subscriberCount(), 0u);
}

TEST(PictureUploadServiceTest, OnlyOneWebAddressIsAPageAddress) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"http://127.0.0.1:8080/p/0a", true},
        {"https://ejemplo.es/p/1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http:///p/1", false},
        {"http://a/p/1\n", false},
        {"http://a/p/1 http://b/p/2", false},
        {"<html>http://a</html>", false},
        {"", false},
    };
    for (const auto& [text, page] : cases) EXPECT_EQ(PictureUploadService::isPageAddress(text), page) << text;
}

}  // namespace
}  // namespace smudge::testing

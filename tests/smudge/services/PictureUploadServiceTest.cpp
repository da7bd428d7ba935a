#include "smudge/services/PictureUploadService.h"

#include "host/UiThread.h"
#include "smudge/services/UploadPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace smudge::testing {
namespace {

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
        EXPECT_EQ(outcome.completed, std::vector<std::string>{peer.page()});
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
    const auto stall = PictureUploadService::DefaultStallLimit;
    const std::string refused = std::to_string(UploadPeer::refusingPort());
    const std::vector<Case> cases{
        {"nothing listening on this computer", "http://127.0.0.1:" + refused + "/UploadFromGallery.ashx",
         stall, IPictureUploadService::NotSetUpError},
        {"nothing listening on this computer, by name", "http://localhost:" + refused + "/x", stall,
         IPictureUploadService::NotSetUpError},
        {"a host that does not exist", "http://smudge.invalid/UploadFromGallery.ashx",
         std::chrono::milliseconds(5000), IPictureUploadService::NetworkError},
        {"a server that never answers", peer.address("hang"), std::chrono::milliseconds(400),
         IPictureUploadService::NetworkError},
        {"a server error", peer.address("error500"), stall, IPictureUploadService::IOError},
        {"an answer that is not an address", peer.address("notaddress"), stall,
         IPictureUploadService::IOError},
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

// The token is kept only when it has the form the share server gives, and only for the upload
// it came with.
TEST(PictureUploadServiceTest, TheAnswersDeleteTokenIsKeptWhenWellFormed) {
    UploadPeer peer;
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"token", std::string("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")},
        {"ok", std::nullopt},
        {"tokenshort", std::nullopt},
        {"tokenupper", std::nullopt},
        {"tokenmarkup", std::nullopt},
    };
    for (const auto& [mode, token] : cases) {
        SCOPED_TRACE(mode);
        PictureUploadService service(peer.address(mode));
        const auto outcome = uploadOnce(service, "Sol", "AAAA");
        EXPECT_EQ(outcome.completed.size(), 1u);
        EXPECT_EQ(service.deleteToken(), token);
    }
    // A later upload that ends without one forgets the token of the one before.
    PictureUploadService service(peer.address("current"));
    peer.setMode("token");
    uploadOnce(service, "Sol", "AAAA");
    ASSERT_TRUE(service.deleteToken());
    peer.setMode("error500");
    EXPECT_EQ(uploadOnce(service, "Sol", "AAAA").failed.size(), 1u);
    EXPECT_FALSE(service.deleteToken());
}

TEST(PictureUploadServiceTest, OnlyOneAddressOfOurOwnOriginIsAPageAddress) {
    const auto origin = WebAddress::parse("http://Share.Example:8080/UploadFromGallery.ashx?debug=false");
    ASSERT_TRUE(origin);
    const std::string refused;  // the answer is no page address
    const std::vector<std::pair<std::string, std::string>> cases{
        {"http://share.example:8080/p/0a", "http://share.example:8080/p/0a"},
        {"HTTP://SHARE.EXAMPLE:8080/p/0a?x=1#top", "HTTP://SHARE.EXAMPLE:8080/p/0a?x=1#top"},
        {"http://share.example:8080/p/%C3%A1rbol", "http://share.example:8080/p/%C3%A1rbol"},
        // A server may end its answer with a line break, or a proxy add white space around it.
        {"http://share.example:8080/p/0a\n", "http://share.example:8080/p/0a"},
        {"http://share.example:8080/p/0a\r\n", "http://share.example:8080/p/0a"},
        {" \t http://share.example:8080/p/0a \r\n\r\n", "http://share.example:8080/p/0a"},
        {"https://share.example:8080/p/0a", refused},
        {"http://share.example/p/0a", refused},
        {"http://share.example:8081/p/0a", refused},
        {"http://share.example.evil:8080/p/0a", refused},
        {"http://share.example:8080@evil.example/p/0a", refused},
        {"http://user:pw@share.example:8080/p/0a", refused},
        {"http://share.example:8080", refused},
        {"http://share.example:8080/", refused},
        {"http://share.example:8080/p/0a\nhttp://evil.example/p/1", refused},
        {"http://share.example:8080/p/0a\r\nX", refused},
        {"http://share.example:8080/p/0a http://evil.example/p/1", refused},
        {"http://share.example:8080/p/0a\"><script>", refused},
        {"http://share.example:8080\\@evil.example/p/0a", refused},
        {"http://share.example:8080/p/%zz", refused},
        {"http://share.example:99999/p/0a", refused},
        {"javascript:alert(1)", refused},
        {"file:///etc/passwd", refused},
        {"<html>http://share.example:8080/p/0a</html>", refused},
        {"", refused},
        {"\r\n", refused},
    };
    for (const auto& [text, page] : cases)
        EXPECT_EQ(PictureUploadService::pageAddress(text, *origin).value_or(refused), page) << text;

    // The scheme's own port may be left out on either side.
    const auto plain = WebAddress::parse("https://share.example");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(PictureUploadService::pageAddress("https://share.example:443/p/1", *plain));
    EXPECT_FALSE(PictureUploadService::pageAddress("http://share.example:443/p/1", *plain));
}

}  // namespace
}  // namespace smudge::testing

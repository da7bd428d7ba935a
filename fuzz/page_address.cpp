// The share server's answer read as a page address: any text the app would take as one of its
// own origin must lead Qt, which hands it to the browser, to that same origin, with no user info.
#include "smudge/services/PictureUploadService.h"
#include "smudge/services/WebAddress.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto origin = *smudge::WebAddress::parse("http://share.example:8080/UploadFromGallery.ashx");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto page = smudge::PictureUploadService::pageAddress(text, origin);
    if (!page) return 0;
    const QUrl opened(QString::fromStdString(*page));
    if (!opened.isValid() || opened.scheme() != "http" || opened.host() != "share.example" ||
        opened.port(80) != 8080 || !opened.userInfo().isEmpty() || opened.path().size() < 2)
        __builtin_trap();
    return 0;
}

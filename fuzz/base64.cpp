// The Base64 encoder that turns a picture into the upload's text: any bytes, fed whole or in
// pieces, must decode back exactly (Qt's decoder is the independent check) with lines of at
// most 76 characters.
#include "smudge/utils/Base64Encoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include <QByteArray>

namespace {

void check(const std::string& encoded, const std::uint8_t* data, std::size_t size) {
    std::size_t line = 0;
    std::string text;
    for (char c : encoded) {
        line = c == '\n' ? 0 : line + 1;
        if (line > 76) std::abort();
        if (c != '\n') text += c;
    }
    auto decoded =
        QByteArray::fromBase64(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.size() != qsizetype(size) || (size && std::memcmp(decoded.constData(), data, size) != 0))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the piece length for the second pass.
    const std::size_t piece = 1 + data[0] % 97;
    ++data;
    --size;
    std::vector<std::uint8_t> bytes(data, data + size);

    smudge::Base64Encoder whole;
    whole.encodeBytes(bytes);
    check(whole.toString(), data, size);

    smudge::Base64Encoder pieces;
    for (std::size_t at = 0; at < size; at += piece) {
        pieces.encodeBytes(bytes, at, piece);
        std::size_t length = std::min(piece, size - at);
        check(pieces.drain(), data + at, length);
    }
    return 0;
}

#pragma once

#include <optional>
#include <string>

namespace share {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Line breaks (CR, LF) between the characters
// are skipped, as the app breaks its text every 76 characters; anything else outside the
// alphabet, or padding anywhere but at the end, makes the text invalid.
std::optional<std::string> decodeBase64(const std::string& text);

}  // namespace share

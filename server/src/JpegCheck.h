#pragma once

#include <string>

namespace share {

// Whether bytes are a whole JPEG picture of at most MaxSide pixels each way. The size is read
// from the header before anything is decoded, so a huge picture costs nothing; then the picture
// is decoded in full, and a warning (bytes cut short, a damaged scan) counts as a failure.
class JpegCheck {
public:
    static constexpr int MaxSide = 4096;

    // Empty when the picture is fine, otherwise the reason in one line.
    static std::string problem(const std::string& bytes);
};

}  // namespace share

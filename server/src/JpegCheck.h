#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace share {

// Whether bytes are a whole JPEG picture of at most MaxSide pixels each way, at a bounded cost. The
// size is read from the header and the scans are counted from the markers before anything is
// decoded, so a huge picture or a progressive file of thousands of scans is refused at once; then
// the picture is decoded in full, and a warning (bytes cut short, a damaged scan) counts as a failure.
class JpegCheck {
public:
    static constexpr int MaxSide = 4096;
    // Cameras write up to about a dozen progressive scans, the app one baseline scan.
    static constexpr int MaxScans = 32;
    // What the decodes under way may hold together, however many threads serve: a picture of one scan
    // is decoded a band at a time and holds little, one of many scans holds all its coefficients
    // while it decodes, up to 100 MB at the largest size. A decode that alone is over it runs alone.
    static constexpr std::size_t DecodeMemoryBytes = 400 * 1024 * 1024;

    // Why the picture is refused, in one line; nothing when it is fine.
    static std::optional<std::string> problem(const std::string& bytes);

    // The start-of-scan markers in the bytes, counted up to one past MaxScans.
    static int scans(const std::string& bytes);
};

}  // namespace share

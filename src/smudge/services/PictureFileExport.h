#pragma once

#include "host/Outcome.h"

#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

// A picture saved as a PNG file that a person finds and opens: in a folder of the user's
// (Pictures), named after the picture and the day it was made, never over another file.
class PictureFileExport {
public:
    // "Mi cara 2026-12-25": the name made safe for a file name (no folder separators nor
    // control characters, not hidden, at most 60 bytes, "Cuadro" when nothing is left), then
    // the day of the canonical date when it has one.
    static std::string baseName(const std::string& name, const std::string& canonicalDate);

    // Writes "<base>.png", or "<base> (2).png" and so on when the name is taken; the folder is
    // made when missing. The file's path, or why there is none, for the log.
    static host::Outcome<std::string> save(const display::BitmapData& picture, const std::string& folder,
                                           const std::string& name, const std::string& canonicalDate);
};

}  // namespace smudge

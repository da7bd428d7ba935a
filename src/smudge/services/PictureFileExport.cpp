#include "smudge/services/PictureFileExport.h"

#include "display/ImageCodec.h"
#include "text/Translation.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace smudge {
namespace {

constexpr std::size_t LongestName = 60;  // bytes
constexpr int MostTries = 1000;
// TRANSLATORS: the file name of a saved picture that has no name, before its date ("Cuadro 2026-12-25.png").
constexpr const char* NamelessPicture = text::trNoop("Cuadro");

// Cut at a byte limit without splitting a UTF-8 character.
std::string cutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte to go. While it is a continuation byte (10xxxxxx) the cut lies
    // inside a character, so it moves back to where that character starts: with a limit of 60 and
    // an "ñ" in bytes 59 and 60, end becomes 59 and the whole letter goes.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool allDigits(const std::string& text) {
    // An empty text passes as well, so the caller checks the length itself.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

enum class NewFile {
    Written,
    NotMade,     // the name is taken, or the file cannot be made there
    NotWritten,  // made, but the bytes did not all reach it: it is removed again
};

// Writes the bytes to a file that must not exist yet, writing nothing when it does.
NewFile writeNew(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wbx"), std::fclose);
    if (!out) return NewFile::NotMade;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    const bool closed = std::fclose(out.release()) == 0;
    if (written && closed) return NewFile::Written;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return NewFile::NotWritten;
}

}  // namespace

std::string PictureFileExport::baseName(const std::string& name, const std::string& canonicalDate) {
    std::string safe;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        safe += (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') ? ' ' : c;
    }
    safe = trimmed(cutUtf8(trimmed(safe), LongestName));
    // A leading dot would hide the file.
    while (!safe.empty() && safe.front() == '.') safe = trimmed(safe.substr(1));
    if (safe.empty()) safe = text::tr(NamelessPicture);
    if (canonicalDate.size() >= 8 && allDigits(canonicalDate.substr(0, 8)))
        safe.append(" ")
            .append(canonicalDate, 0, 4)
            .append("-")
            .append(canonicalDate, 4, 2)
            .append("-")
            .append(canonicalDate, 6, 2);
    return safe;
}

host::Outcome<std::string> PictureFileExport::save(const display::BitmapData& picture,
                                                   const std::string& folder, const std::string& name,
                                                   const std::string& canonicalDate) {
    using Saved = host::Outcome<std::string>;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return Saved::refused("no folder " + folder + ": " + made.message());
    std::vector<std::uint8_t> png;
    try {
        png = display::ImageCodec::encodePng(picture);
    } catch (const std::exception& e) {
        return Saved::refused(e.what());
    }
    const std::string base = baseName(name, canonicalDate);
    for (int n = 1; n <= MostTries; ++n) {
        const std::string file = n == 1 ? base + ".png" : base + " (" + std::to_string(n) + ").png";
        const auto path = std::filesystem::path(folder) / file;
        std::error_code ignored;
        switch (writeNew(path, png)) {
            case NewFile::Written:
                return path.string();
            case NewFile::NotWritten:
                return Saved::refused("cannot write " + path.string());
            case NewFile::NotMade:
                // Anything but a name already taken ends the search.
                if (!std::filesystem::exists(path, ignored))
                    return Saved::refused("cannot create " + path.string());
        }
    }
    return Saved::refused("every name is taken for " + base);
}

}  // namespace smudge

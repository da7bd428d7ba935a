#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace share {

// Reads an application/x-www-form-urlencoded body strictly: every pair is NAME=VALUE, every "%"
// starts two hex digits, "+" is a space, only the names expected come, and none twice. Anything else
// is refused, so a mangled form is never half understood.
class FormDecoder {
public:
    // The fields by name, or nothing when the body is not a well-formed form of the names given. A
    // name not given is refused as soon as it shows, so a body of a million fields costs one.
    static std::optional<std::map<std::string, std::string>> decode(
        std::string_view body, std::initializer_list<std::string_view> names);

    // One percent-encoded component; nothing when an escape is broken.
    static std::optional<std::string> unescape(std::string_view text);
};

}  // namespace share

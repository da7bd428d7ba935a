#pragma once

#include <string>

namespace host {

// The app descriptor shipped with the app: its id, name and version, in the descriptor's namespace.
struct AppDescriptor {
    std::string id;
    std::string name;
    std::string versionNumber;

    static constexpr const char* Namespace = "http://ns.smudgery.example/application/1.0";
    // Reads the file; throws std::runtime_error naming it when it is missing or malformed.
    static AppDescriptor load(const std::string& path);
};

}  // namespace host

/*
 * Reads a JSON manifest once, at construction, into a map from sound class to file path, which
 * soundFile then answers from without touching the disk.
 */
#include "kestrel/media/ManifestSoundLibrary.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

namespace kestrel {

ManifestSoundLibrary::ManifestSoundLibrary(const std::string& manifestPath) {
    std::ifstream in(manifestPath);
    if (!in) {
        std::cerr << "[SoundManager][Error] No se ha podido leer la lista de sonidos: " << manifestPath
                  << std::endl;
        return;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which the check below
    // catches.
    auto manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("classes") ||
        !manifest["classes"].is_object()) {
        std::cerr << "[SoundManager][Error] La lista de sonidos no es válida: " << manifestPath << std::endl;
        return;
    }
    const auto folder = std::filesystem::path(manifestPath).parent_path();
    auto text = [](const nlohmann::json& entry, const char* field) {
        auto it = entry.find(field);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const auto& [name, entry] : manifest["classes"].items()) {
        if (!entry.is_object() || text(entry, "kind") != "sound") continue;
        auto file = text(entry, "file");
        // A manifest at /app/assets/sounds.json naming fx/tap.mp3 gives /app/assets/fx/tap.mp3. An
        // entry without a file name is left out, so it looks like an unknown class.
        if (!file.empty()) files_[name] = (folder / file).string();
    }
}

// An empty string means unknown class; SoundManager::addLibrarySound registers silence for it.
std::string ManifestSoundLibrary::soundFile(const std::string& soundClass) const {
    auto it = files_.find(soundClass);
    return it == files_.end() ? std::string() : it->second;
}

}  // namespace kestrel

#pragma once

#include "assets/ManifestEntries.h"

#include <map>
#include <string>

namespace assets {

// Reads a library manifest and the manifests it includes into class specs by class name.
// File paths in the specs are resolved against the folder of the manifest that names them.
// Nothing is thrown: an unreadable manifest, a broken class entry or a second definition of a
// class is logged in one line and left out, so the rest of the library still works.
std::map<std::string, ClassSpec> readManifest(const std::string& path);

}  // namespace assets

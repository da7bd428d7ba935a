#pragma once

#include "assets/ManifestEntries.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace display {
class DisplayObject;
class MovieClip;
class SvgDocument;
}  // namespace display

namespace assets {

// The content assets: builds a fresh display object for an asset class name from the manifest
// library.json (and the manifests it includes) in the asset folder. The manifest is read at the
// first question and every drawing file is parsed once, then shared by all objects drawn from it.
//
// A missing or corrupt drawing never stops the app: it is logged once and its place is taken by
// an empty object with the same name, so the clip keeps its structure. A class name that the
// library does not define raises UnknownAssetClass, which names it.
class Library {
public:
    // The asset folder: $SMUDGE_ASSETS when it is set, else the installed assets beside the
    // executable (share/smudge), else the assets of the source tree (a run from the build tree).
    static std::string defaultRoot();

    explicit Library(std::string root = defaultRoot());
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& root() const { return root_; }
    bool has(const std::string& className) const;
    AssetKind kind(const std::string& className) const;
    std::vector<std::string> classNames() const;  // sorted

    // A new object every time: a display::MovieClip for clips, buttons and panels, a
    // display::TextField for text classes; its assetClass() is the class name. Sound classes are
    // not display objects (std::invalid_argument).
    std::shared_ptr<display::DisplayObject> create(const std::string& className) const;
    // create() for a clip, button or panel; std::invalid_argument for any other kind.
    std::shared_ptr<display::MovieClip> createClip(const std::string& className) const;
    // The path of a sound class's file; std::invalid_argument when the class is not a sound.
    std::string soundFile(const std::string& className) const;

private:
    const std::map<std::string, ClassSpec>& classes() const;  // read at the first call
    const ClassSpec& spec(const std::string& className) const;
    std::shared_ptr<display::DisplayObject> build(const ClassSpec& spec, int depth) const;
    std::shared_ptr<display::MovieClip> buildClip(const ClassSpec& spec, int depth) const;
    std::shared_ptr<display::DisplayObject> buildChild(const ChildSpec& child, int depth) const;
    std::shared_ptr<display::DisplayObject> buildDrawing(const ChildSpec::Svg& svg) const;
    std::shared_ptr<display::DisplayObject> buildInstance(const ChildSpec::Instance& instance,
                                                          int depth) const;
    std::shared_ptr<display::SvgDocument> document(const std::string& path) const;

    std::string root_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, ClassSpec> classes_;
    // Parsed drawings by path; null for a file that could not be read.
    mutable std::map<std::string, std::shared_ptr<display::SvgDocument>> documents_;
    mutable std::set<std::string> reported_;  // broken drawings already logged
};

}  // namespace assets

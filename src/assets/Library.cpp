/*
 * Turns class descriptions from a JSON manifest into live display objects. A request looks up the
 * class, and build, buildClip, buildChild and buildInstance then call one another down the tree of
 * nested classes, passing a depth that stops endless nesting. Objects are made anew for each
 * request, while the manifest and the parsed SVG files are read on first use and kept. A missing
 * drawing is logged and left empty, but an unknown class, a wrong kind or a missing text field
 * throws and ends the whole request.
 */
#include "assets/Library.h"

#include "assets/ManifestReader.h"
#include "assets/UnknownAssetClass.h"
#include "display/ColorTransform.h"
#include "display/LogLine.h"
#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "display/TextField.h"
#include "display/VectorDrawing.h"
#include "text/Translation.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include <QFontDatabase>
#include <QStringList>

namespace assets {
namespace {

// Deeper than any real clip: a class that reaches it contains itself.
constexpr int MaxNesting = 32;

// Maps progress from 0 to 1 onto the same range. At 0.5 EaseIn gives 0.25 and EaseOut 0.75;
// EaseInOut joins two curves that meet at 0.5, giving 0.125 at 0.25 and 0.875 at 0.75.
double eased(TweenEase ease, double t) {
    switch (ease) {
        case TweenEase::EaseIn:
            return t * t;
        case TweenEase::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case TweenEase::EaseInOut:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TweenEase::Linear:
            break;
    }
    return t;
}

// Rotation is mixed as a plain number of degrees, so the manifest's values decide the way round:
// 350 to 370 goes on through 360, 350 to 10 goes back through 180.
Placing between(const Placing& a, const Placing& b, double t) {
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    return {mix(a.x, b.x),
            mix(a.y, b.y),
            mix(a.scaleX, b.scaleX),
            mix(a.scaleY, b.scaleY),
            mix(a.rotation, b.rotation),
            mix(a.alpha, b.alpha)};
}

// A text child's box is where the field stands.
Placing placingOf(const ChildSpec& child) {
    Placing p = child.placing;
    if (auto* text = std::get_if<TextSpec>(&child.content)) {
        p.x += text->box.x;
        p.y += text->box.y;
    }
    return p;
}

// The same matrix DisplayObject builds from its x, y, scale and rotation.
display::Matrix matrixOf(const Placing& p, display::Point origin) {
    double r = p.rotation * std::numbers::pi / 180;
    double cs = p.rotation == 0 ? 1 : std::cos(r), sn = p.rotation == 0 ? 0 : std::sin(r);
    // Subtracting the origin puts the class's registration point at (0, 0): with an origin x of
    // 20, a child at x 50 stands at 30. The origin is not scaled or turned with the child.
    return {cs * p.scaleX, sn * p.scaleX, -sn * p.scaleY, cs * p.scaleY, p.x - origin.x, p.y - origin.y};
}

// Sets a position once, for children that no timeline moves: the parts of a group and the children
// of a one-frame clip.
void place(display::DisplayObject& object, const Placing& p, display::Point origin) {
    object.setTransformMatrix(matrixOf(p, origin));
    object.setAlpha(p.alpha);
}

std::string fontFamily(const std::optional<std::string>& wanted) {
    // A font the manifest names is used only if the system has a family of exactly that name;
    // otherwise the text falls back to the default family.
    if (wanted && QFontDatabase::families().contains(QString::fromStdString(*wanted))) return *wanted;
    return display::defaultFontFamily();
}

// Sets the box's size but not its position, which the caller adds: build for a text class,
// placingOf for a text child.
std::shared_ptr<display::TextField> buildText(const TextSpec& spec) {
    auto field = std::make_shared<display::TextField>();
    field->setType(spec.type);
    display::TextFormat format;
    format.font = fontFamily(spec.font);
    format.size = spec.size;
    format.color = spec.color;
    format.bold = spec.bold;
    format.align = spec.align;
    format.leading = spec.leading;
    field->setDefaultTextFormat(format);
    field->setMultiline(spec.multiline);
    field->setWordWrap(spec.wordWrap);
    field->setMaxChars(spec.maxChars);
    field->setSelectable(spec.type != display::TextFieldType::Static);
    field->setBox(spec.box.width, spec.box.height);
    // The manifest's texts are the source texts, spoken in the app's language.
    field->setText(text::tr(spec.value));
    return field;
}

}  // namespace

// Tries three places in order: the environment variable, the installed tree, the source tree. The
// variable is taken without a look at the folder, so a wrong path only shows when the manifest is
// read.
std::string Library::defaultRoot() {
    const char* overridden = std::getenv("SMUDGE_ASSETS");
    if (overridden && *overridden) return overridden;
    // An installed app finds its assets where the install put them beside its executable, so the
    // installed tree can be moved as a whole (a package unpacked under another root).
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = (exe.parent_path() / SMUDGE_INSTALLED_ASSETS).lexically_normal();
        // The manifest must be there for the installed folder to count, so a program run from a
        // build folder falls through to the source tree. The error argument makes a failed check
        // answer false rather than throw.
        if (std::filesystem::is_regular_file(installed / "library.json", error)) return installed.string();
    }
    return std::string(SMUDGE_SOURCE_DIR) + "/assets";
}

// Reads nothing yet: a missing or broken manifest shows at the first lookup, not here.
Library::Library(std::string root) : root_(std::move(root)) {}
Library::~Library() = default;

const std::map<std::string, ClassSpec>& Library::classes() const {
    if (!loaded_) {
        classes_ = readManifest(root_ + "/library.json");
        // Set only after the read succeeds, so when readManifest throws, the next lookup tries
        // again.
        loaded_ = true;
    }
    return classes_;
}

// The reference points into the map, which is filled once, so it holds as long as the library
// does. The builders rely on this while they look up further classes.
const ClassSpec& Library::spec(const std::string& className) const {
    auto it = classes().find(className);
    if (it == classes().end()) throw UnknownAssetClass(className);
    return it->second;
}

bool Library::has(const std::string& className) const { return classes().count(className) > 0; }

AssetKind Library::kind(const std::string& className) const { return spec(className).kind; }

// The names come in the map's sorted order, which gives the contact sheet its order.
std::vector<std::string> Library::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, spec] : classes()) names.push_back(name);
    return names;
}

std::shared_ptr<display::DisplayObject> Library::create(const std::string& className) const {
    return build(spec(className), 0);
}

std::shared_ptr<display::MovieClip> Library::createClip(const std::string& className) const {
    const ClassSpec& s = spec(className);
    // Every kind but these two is built as a MovieClip, buttons included.
    if (s.kind == AssetKind::Text || s.kind == AssetKind::Sound)
        throw std::invalid_argument("The asset class " + className + " is a " + kindName(s.kind) +
                                    ", not a clip");
    return buildClip(s, 0);
}

std::string Library::soundFile(const std::string& className) const {
    const ClassSpec& s = spec(className);
    if (s.kind != AssetKind::Sound)
        throw std::invalid_argument("The asset class " + className + " is a " + kindName(s.kind) +
                                    ", not a sound");
    return s.soundFile;
}

// depth is 0 for a class asked for from outside and greater for one nested in another.
std::shared_ptr<display::DisplayObject> Library::build(const ClassSpec& spec, int depth) const {
    switch (spec.kind) {
        case AssetKind::Sound:
            throw std::invalid_argument("The asset class " + spec.name + " is a sound, not a display object");
        case AssetKind::Text: {
            auto field = buildText(spec.text);
            field->setPosition(spec.text.box.x - spec.origin.x, spec.text.box.y - spec.origin.y);
            field->setAssetClass(spec.name);
            return field;
        }
        default:
            return buildClip(spec, depth);
    }
}

// Works in two stages: first it makes the objects of every keyframe, then it spreads the keyframes
// into single frames that refer to those objects. A keyframe held for 5 frames gives 5 frames
// sharing the same children.
std::shared_ptr<display::MovieClip> Library::buildClip(const ClassSpec& spec, int depth) const {
    // Groups add to the depth as well as classes do. Without this check a class that contains
    // itself would recurse until the stack ran out.
    if (depth > MaxNesting) throw std::runtime_error("The asset class " + spec.name + " contains itself");
    auto clip = std::make_shared<display::MovieClip>();
    clip->setAssetClass(spec.name);
    // A button is one target: a tap on any of its parts reaches the button itself.
    if (spec.kind == AssetKind::Button) clip->setMouseChildren(false);

    // The objects of each keyframe; a named child that stood on the keyframe before is the same
    // object, so it keeps its state along the timeline.
    std::vector<std::vector<std::shared_ptr<display::DisplayObject>>> objects(spec.frames.size());
    // Holds the named children of the last keyframe only. A child named on keyframes 1, 2 and 4 is
    // one object on 1 and 2 and a new one on 4.
    std::map<std::string, std::shared_ptr<display::DisplayObject>> previous;
    for (std::size_t k = 0; k < spec.frames.size(); ++k) {
        std::map<std::string, std::shared_ptr<display::DisplayObject>> named;
        for (const ChildSpec& child : spec.frames[k].children) {
            std::shared_ptr<display::DisplayObject> object;
            // A reused object skips buildChild, so its content, tint and visibility stay as the
            // earlier keyframe set them; only the placing is read from the later one.
            if (!child.name.empty() && previous.count(child.name)) object = previous.at(child.name);
            if (!object) object = buildChild(child, depth + 1);
            if (!child.name.empty()) named[child.name] = object;
            objects[k].push_back(std::move(object));
        }
        previous = std::move(named);
    }

    int total = 0;
    for (const FrameSpec& f : spec.frames) total += f.hold;
    // With a single frame there is nothing to move, so the children are placed here once and the
    // frame carries no placements.
    if (total == 1) {
        for (std::size_t i = 0; i < objects[0].size(); ++i)
            place(*objects[0][i], placingOf(spec.frames[0].children[i]), spec.origin);
        std::vector<display::MovieClip::Frame> frames(1);
        frames[0].children = objects[0];
        frames[0].label = spec.frames[0].label;
        clip->setFrames(std::move(frames));
        return clip;
    }

    // Several frames: every frame says where each of its children stands.
    std::vector<display::MovieClip::Frame> frames;
    std::vector<int> stops;
    for (std::size_t k = 0; k < spec.frames.size(); ++k) {
        const FrameSpec& key = spec.frames[k];
        // Frames count from 1 and this keyframe's are not added yet, so size + 1 is its first.
        // After a hold of 5 the next keyframe starts at frame 6, and a stop on it acts there, not
        // at the end of its hold.
        if (key.stop) stops.push_back(int(frames.size()) + 1);
        for (int i = 0; i < key.hold; ++i) {
            display::MovieClip::Frame frame;
            frame.children = objects[k];
            if (i == 0) frame.label = key.label;
            for (std::size_t c = 0; c < objects[k].size(); ++c) {
                const ChildSpec& child = key.children[c];
                Placing p = placingOf(child);
                // Only a named child can be the same object on the next keyframe, so an unnamed
                // one stands still through a tween, as does everything on the last keyframe.
                if (key.tween && k + 1 < spec.frames.size() && !child.name.empty()) {
                    const auto& next = objects[k + 1];
                    for (std::size_t n = 0; n < next.size(); ++n) {
                        // The match is by object, not by position in the list, so the next
                        // keyframe may order its children differently. A child that is gone there
                        // finds no match and keeps its place.
                        if (next[n] != objects[k][c]) continue;
                        // i stops short of hold, so the end value comes from the next keyframe's
                        // own first frame. A linear move from 0 to 100 over a hold of 4 gives 0,
                        // 25, 50, 75, and then 100.
                        p = between(p, placingOf(spec.frames[k + 1].children[n]),
                                    eased(*key.tween, double(i) / key.hold));
                    }
                }
                // Placements run parallel to frame.children, so exactly one is added for each
                // child, moved or not. Alpha goes beside the matrix, which cannot carry it.
                frame.placements.push_back({matrixOf(p, spec.origin), p.alpha});
            }
            frames.push_back(std::move(frame));
        }
    }
    clip->setFrames(std::move(frames));
    // The script lives in the clip it stops, so a plain pointer to it cannot outlive it.
    display::MovieClip* self = clip.get();
    // Capturing the shared pointer instead would make the clip own itself through its script, and
    // it would never be freed.
    for (int frame : stops) clip->addFrameScript(frame, [self] { self->stop(); });
    return clip;
}

// Makes the object and sets what does not change along the timeline. The caller places it, since a
// child of a longer clip has a placing for each frame.
std::shared_ptr<display::DisplayObject> Library::buildChild(const ChildSpec& child, int depth) const {
    std::shared_ptr<display::DisplayObject> object;
    if (auto* svg = std::get_if<ChildSpec::Svg>(&child.content)) {
        object = buildDrawing(*svg);
    } else if (auto* instance = std::get_if<ChildSpec::Instance>(&child.content)) {
        object = buildInstance(*instance, depth);
    } else if (auto* text = std::get_if<TextSpec>(&child.content)) {
        object = buildText(*text);
    } else {
        auto group = std::make_shared<display::Sprite>();
        for (const ChildSpec& member : std::get<ChildSpec::Group>(child.content).children) {
            auto part = buildChild(member, depth + 1);
            // Parts stand relative to the group, so no origin is taken off here; it comes off
            // once, when the group itself is placed.
            place(*part, placingOf(member), {});
            group->addChild(std::move(part));
        }
        object = group;
    }
    object->setName(child.name);
    if (child.tint) object->setColorTransform(display::ColorTransform::tint(*child.tint));
    object->setVisible(child.visible);
    if (child.mouseEnabled) object->setMouseEnabled(*child.mouseEnabled);
    return object;
}

// Always returns an object, an empty sprite at worst, because buildClip pairs objects and child
// specs by index.
std::shared_ptr<display::DisplayObject> Library::buildDrawing(const ChildSpec::Svg& svg) const {
    auto doc = document(svg.file);
    if (doc && doc->hasElement(svg.element))
        return std::make_shared<display::VectorDrawing>(doc, svg.element);
    // Logged once for each file and element, however many objects use it. When the file itself did
    // not load, document has already logged that.
    if (doc && reported_.insert(svg.file + "#" + svg.element).second)
        display::LogLine::of("[Assets] The drawing ", svg.file, " has no element ", svg.element,
                             "; it is left empty");
    return std::make_shared<display::Sprite>();
}

std::shared_ptr<display::DisplayObject> Library::buildInstance(const ChildSpec::Instance& instance,
                                                               int depth) const {
    auto object = build(spec(instance.className), depth);
    // Fields are looked up before the frame below is chosen, so they are found as the newly built
    // clip stands. A name that matches no text field throws, which fails the outer class too.
    for (const auto& [field, value] : instance.texts) {
        auto container = std::dynamic_pointer_cast<display::DisplayObjectContainer>(object);
        auto text = container ? container->getChildByNameAs<display::TextField>(field) : nullptr;
        if (!text)
            throw std::runtime_error("The asset class " + instance.className + " has no text field " + field);
        text->setText(value);
    }
    if (auto clip = std::dynamic_pointer_cast<display::MovieClip>(object)) {
        if (auto* frame = std::get_if<int>(&instance.frame))
            clip->gotoAndStop(*frame);
        else if (auto* label = std::get_if<std::string>(&instance.frame))
            clip->gotoAndStop(*label);
        // Must follow the seek, because gotoAndStop halts the clip; in this order it plays on from
        // the chosen frame.
        if (instance.play) clip->play();
    }
    return object;
}

// Returns null when the file cannot be loaded, so callers must check.
std::shared_ptr<display::SvgDocument> Library::document(const std::string& path) const {
    auto it = documents_.find(path);
    if (it != documents_.end()) return it->second;
    std::shared_ptr<display::SvgDocument> doc;
    try {
        doc = display::SvgDocument::load(path);
    } catch (const std::exception& e) {
        display::LogLine::of("[Assets] ", e.what(), "; it is left empty");
    }
    // A failed load is kept as null too, so a broken file is tried and logged once rather than for
    // every drawing that names it.
    documents_.emplace(path, doc);
    return doc;
}

}  // namespace assets

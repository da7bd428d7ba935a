/*
 * Turns a tree of JSON manifests into a map of class specs, going from manifest to class entry to
 * frame to child, with groups nesting children inside children. One Reader does the whole run and
 * carries the map being filled, the files already visited, and the folder and name of the manifest
 * being read. The parse functions return finished values or throw EntryError, which readClass
 * catches, so a fault deep inside an entry costs that whole entry but not its neighbours. Faults
 * of a whole file are logged in readFile, which then returns. Where two definitions share a name,
 * the one read first is kept, so reading order matters.
 */
#include "assets/ManifestReader.h"

#include "display/LogLine.h"

#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace assets {
namespace {

namespace fs = std::filesystem;

// The limit is inclusive: a manifest of exactly 16777216 bytes is still read.
constexpr std::uintmax_t MaxManifestBytes = 16 * 1024 * 1024;

// A fault in one class entry; the entry is left out with this message.
struct EntryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serves a single run: visited_ is never cleared, so a second readFile of the same path does
// nothing. The map belongs to the caller and must outlive the reader.
class Reader {
public:
    explicit Reader(std::map<std::string, ClassSpec>& classes) : classes_(classes) {}

    // Reads a manifest's own classes first and then its includes, depth first. If library.json
    // includes a.json and b.json, and a.json includes c.json, the order is library, a, c, b. A
    // class in an including manifest therefore wins over one of the same name in the files it
    // includes.
    void readFile(const fs::path& path) {
        const fs::path canonical = fs::weakly_canonical(path);
        // The path is marked before the file is opened, which is what ends a cycle, and a file
        // that cannot be read is reported once however often it is included. The canonical form
        // makes different spellings of one path count as the same file.
        if (!visited_.insert(canonical.string()).second) return;  // included twice, or a cycle
        // Only a regular file of a sensible size is a manifest: an include naming a device such
        // as /dev/zero would otherwise be read for ever.
        std::error_code ec;
        const bool regular =
            fs::is_regular_file(path, ec) && fs::file_size(path, ec) <= MaxManifestBytes && !ec;
        QFile file(QString::fromStdString(path.string()));
        if (!regular || !file.open(QIODevice::ReadOnly)) {
            display::LogLine::of("[Assets] Cannot read the manifest ", path.string());
            return;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            display::LogLine::of("[Assets] The manifest ", path.string(),
                                 " is not JSON: ", error.errorString().toStdString());
            return;
        }
        if (!doc.isObject()) {
            display::LogLine::of("[Assets] The manifest ", path.string(), " is not a JSON object");
            return;
        }
        const QJsonObject root = doc.object();
        // These two must be set before the class loop, since file() resolves names against folder_
        // and the log lines and specs take manifest_.
        folder_ = path.parent_path();
        manifest_ = path.filename().string();
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() == "include" || it.key() == "classes") continue;
            display::LogLine::of("[Assets] ", manifest_, ": unknown key ", it.key().toStdString(),
                                 " ignored");
        }
        // A missing "classes" gives an empty object, so a manifest may consist of includes alone.
        const QJsonObject classes = root.value("classes").toObject();
        for (auto it = classes.begin(); it != classes.end(); ++it)
            readClass(it.key().toStdString(), it.value());

        const QJsonArray includes = root.value("include").toArray();
        // The nested readFile below overwrites folder_, so a copy is needed or the second include
        // would be looked up in the folder of the first. The message in the loop takes the name
        // from path for the same reason, not from manifest_.
        const fs::path folder = folder_;
        for (const auto& include : includes) {
            if (!include.isString()) {
                display::LogLine::of("[Assets] ", path.filename().string(),
                                     ": an include is not a file name");
                continue;
            }
            readFile(folder / include.toString().toStdString());
        }
    }

private:
    void readClass(const std::string& name, const QJsonValue& value) {
        if (classes_.count(name)) {
            display::LogLine::of("[Assets] ", manifest_, ": the class ", name, " is already defined in ",
                                 classes_.at(name).manifest, "; the second definition is left out");
            return;
        }
        try {
            if (!value.isObject()) throw EntryError("the entry is not an object");
            // parseClass finishes before anything is inserted, so a throw leaves the map unchanged
            // and the name free for a manifest read later.
            classes_.emplace(name, parseClass(name, value.toObject()));
        } catch (const EntryError& e) {
            display::LogLine::of("[Assets] ", manifest_, ": the class ", name, " is left out: ", e.what());
        }
    }

    ClassSpec parseClass(const std::string& name, const QJsonObject& o) {
        ClassSpec spec;
        spec.name = name;
        spec.manifest = manifest_;
        const std::string kind = o.value("kind").toString().toStdString();
        if (kind == "clip")
            spec.kind = AssetKind::Clip;
        else if (kind == "button")
            spec.kind = AssetKind::Button;
        else if (kind == "panel")
            spec.kind = AssetKind::Panel;
        else if (kind == "text")
            spec.kind = AssetKind::Text;
        else if (kind == "sound")
            spec.kind = AssetKind::Sound;
        else
            throw EntryError("unknown kind \"" + kind + "\"");

        // Checked for all kinds, so a malformed origin rejects even a sound class. Without the key
        // the origin stays at the default point.
        if (o.contains("origin")) spec.origin = point(o.value("origin"), "origin");
        switch (spec.kind) {
            case AssetKind::Sound:
                spec.soundFile = file(o, "file");
                break;
            case AssetKind::Text:
                spec.text = parseText(o.value("text"));
                break;
            default:
                // Equal answers mean that both keys are present or neither is, and both cases are
                // refused.
                if (o.contains("frames") == o.contains("children"))
                    throw EntryError("it needs either \"frames\" or \"children\"");
                if (o.contains("children")) {
                    // "children" is the short form for a class with a single frame, which has no
                    // label, no tween and a hold of 1.
                    FrameSpec frame;
                    frame.children = parseChildren(o.value("children"));
                    spec.frames.push_back(std::move(frame));
                } else {
                    const QJsonArray frames = array(o.value("frames"), "frames");
                    for (const auto& f : frames) spec.frames.push_back(parseFrame(f));
                    if (spec.frames.empty()) throw EntryError("it has no frames");
                }
        }
        return spec;
    }

    // A frame may leave out "children" and is then empty, whereas a "children" that is not a list
    // rejects the class.
    FrameSpec parseFrame(const QJsonValue& value) {
        if (!value.isObject()) throw EntryError("a frame is not an object");
        const QJsonObject o = value.toObject();
        FrameSpec frame;
        frame.label = o.value("label").toString().toStdString();
        frame.hold = o.value("hold").toInt(1);
        if (frame.hold < 1) throw EntryError("a frame is held for fewer than 1 frame");
        frame.stop = o.value("stop").toBool(false);
        if (o.contains("tween")) {
            const QJsonValue t = o.value("tween");
            // true is short for "linear" and false means no tween. An empty string or a number
            // also yields "" here, but is not a bool and so ends in the error below.
            const std::string ease = t.isBool() ? (t.toBool() ? "linear" : "") : t.toString().toStdString();
            if (ease == "linear")
                frame.tween = TweenEase::Linear;
            else if (ease == "easeIn")
                frame.tween = TweenEase::EaseIn;
            else if (ease == "easeOut")
                frame.tween = TweenEase::EaseOut;
            else if (ease == "easeInOut")
                frame.tween = TweenEase::EaseInOut;
            else if (!ease.empty() || !t.isBool())
                throw EntryError("unknown tween \"" + ease + "\"");
        }
        if (o.contains("children")) frame.children = parseChildren(o.value("children"));
        return frame;
    }

    std::vector<ChildSpec> parseChildren(const QJsonValue& value) {
        std::vector<ChildSpec> children;
        for (const auto& c : array(value, "children")) children.push_back(parseChild(c));
        return children;
    }

    ChildSpec parseChild(const QJsonValue& value) {
        if (!value.isObject()) throw EntryError("a child is not an object");
        const QJsonObject o = value.toObject();
        ChildSpec child;
        // Counting the keys rejects a child with none as well as one with several, so the chain
        // below may test them in any order and its last branch can only be a group.
        const int kinds = int(o.contains("svg")) + int(o.contains("class")) + int(o.contains("text")) +
                          int(o.contains("group"));
        if (kinds != 1)
            throw EntryError("a child needs exactly one of \"svg\", \"class\", \"text\", \"group\"");
        if (o.contains("svg")) {
            child.content = ChildSpec::Svg{file(o, "svg"), o.value("element").toString().toStdString()};
        } else if (o.contains("class")) {
            ChildSpec::Instance instance;
            instance.className = o.value("class").toString().toStdString();
            if (instance.className.empty()) throw EntryError("a \"class\" child names no class");
            // With no "frame" this value is neither number nor string, and the variant keeps its
            // monostate, meaning that no frame was named.
            const QJsonValue frame = o.value("frame");
            if (frame.isDouble())
                instance.frame = frame.toInt();
            else if (frame.isString())
                instance.frame = frame.toString().toStdString();
            instance.play = o.value("play").toBool(false);
            const QJsonObject texts = o.value("texts").toObject();
            for (auto it = texts.begin(); it != texts.end(); ++it)
                instance.texts.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
            child.content = std::move(instance);
        } else if (o.contains("text")) {
            child.content = parseText(o.value("text"));
        } else {
            child.content = ChildSpec::Group{parseChildren(o.value("group"))};
        }
        child.name = o.value("name").toString().toStdString();
        Placing& p = child.placing;
        p.x = o.value("x").toDouble(0);
        p.y = o.value("y").toDouble(0);
        // "scale" is the fallback for both axes: scale 2 with scaleX 3 gives 3 across and 2 down.
        const double scale = o.value("scale").toDouble(1);
        p.scaleX = o.value("scaleX").toDouble(scale);
        p.scaleY = o.value("scaleY").toDouble(scale);
        p.rotation = o.value("rotation").toDouble(0);
        p.alpha = o.value("alpha").toDouble(1);
        if (o.contains("tint")) child.tint = color(o.value("tint"), "tint");
        child.visible = o.value("visible").toBool(true);
        // Set only when the key is present, so that a child which says nothing can be told from
        // one that says true.
        if (o.contains("mouseEnabled")) child.mouseEnabled = o.value("mouseEnabled").toBool(true);
        return child;
    }

    TextSpec parseText(const QJsonValue& value) {
        if (!value.isObject()) throw EntryError("\"text\" is not an object");
        const QJsonObject o = value.toObject();
        TextSpec t;
        const std::string type = o.value("type").toString("dynamic").toStdString();
        if (type == "static")
            t.type = display::TextFieldType::Static;
        else if (type == "dynamic")
            t.type = display::TextFieldType::Dynamic;
        else if (type == "input")
            t.type = display::TextFieldType::Input;
        else
            throw EntryError("unknown text type \"" + type + "\"");
        if (o.contains("font")) t.font = o.value("font").toString().toStdString();
        // The fallback is the default already in TextSpec, so that default is kept in one place.
        t.size = o.value("size").toDouble(t.size);
        if (o.contains("color")) t.color = color(o.value("color"), "color");
        t.bold = o.value("bold").toBool(false);
        const std::string align = o.value("align").toString("left").toStdString();
        if (align == "left")
            t.align = display::TextAlign::Left;
        else if (align == "center")
            t.align = display::TextAlign::Center;
        else if (align == "right")
            t.align = display::TextAlign::Right;
        else
            throw EntryError("unknown text alignment \"" + align + "\"");
        if (o.contains("leading")) t.leading = o.value("leading").toDouble();
        if (o.contains("box")) {
            const QJsonArray box = array(o.value("box"), "box");
            if (box.size() != 4) throw EntryError("a text box needs [x, y, width, height]");
            t.box = {box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()};
        }
        t.multiline = o.value("multiline").toBool(false);
        t.wordWrap = o.value("wordWrap").toBool(false);
        t.maxChars = o.value("maxChars").toInt(0);
        t.value = o.value("value").toString().toStdString();
        return t;
    }

    // Joins the name to the current manifest's folder and tidies the path as text only: "../c.svg"
    // in "a/b" becomes "a/c.svg". The disk is not consulted, so a missing file is not noticed
    // here. An absolute name replaces the folder.
    std::string file(const QJsonObject& o, const char* key) {
        const std::string name = o.value(key).toString().toStdString();
        if (name.empty()) throw EntryError(std::string("\"") + key + "\" names no file");
        return (folder_ / name).lexically_normal().string();
    }

    // An absent key arrives as an undefined value and throws too, so callers with an optional list
    // must test contains() first.
    static QJsonArray array(const QJsonValue& value, const char* what) {
        if (!value.isArray()) throw EntryError(std::string("\"") + what + "\" is not a list");
        return value.toArray();
    }

    static display::Point point(const QJsonValue& value, const char* what) {
        const QJsonArray a = array(value, what);
        if (a.size() != 2) throw EntryError(std::string("\"") + what + "\" needs [x, y]");
        return {a[0].toDouble(), a[1].toDouble()};
    }

    // "#FF8000" gives 0xFF8000. A value that is not a string becomes an empty one and fails the
    // length test, so a colour written as a JSON number is refused.
    static std::uint32_t color(const QJsonValue& value, const char* what) {
        const QString s = value.toString();
        bool ok = false;
        const std::uint32_t rgb = s.mid(1).toUInt(&ok, 16);
        if (s.size() != 7 || !s.startsWith('#') || !ok)
            throw EntryError(std::string("\"") + what + "\" is not a colour #RRGGBB");
        return rgb;
    }

    std::map<std::string, ClassSpec>& classes_;
    std::set<std::string> visited_;
    // Both describe the manifest read last, so they hold for the class loop but not after an
    // include has been read.
    fs::path folder_;
    std::string manifest_;
};

}  // namespace

// The result is empty when the first manifest cannot be read or parsed; the log line is then the
// only sign of the failure.
std::map<std::string, ClassSpec> readManifest(const std::string& path) {
    std::map<std::string, ClassSpec> classes;
    Reader(classes).readFile(path);
    return classes;
}

}  // namespace assets

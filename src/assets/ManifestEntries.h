#pragma once

#include "display/Geometry.h"
#include "display/TextField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace assets {

// What the manifest says of one class, as read from library.json and its includes.

enum class AssetKind { Clip, Button, Panel, Text, Sound };

// The manifest's word for a kind ("clip", "button", ...).
inline const char* kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Button:
            return "button";
        case AssetKind::Panel:
            return "panel";
        case AssetKind::Text:
            return "text";
        case AssetKind::Sound:
            break;
    }
    return "sound";
}

enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };

struct TextSpec {
    display::TextFieldType type = display::TextFieldType::Dynamic;
    std::optional<std::string> font;  // absent: the app's own font
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    display::TextAlign align = display::TextAlign::Left;
    std::optional<double> leading;
    display::Rect box{0, 0, 100, 20};
    bool multiline = false;
    bool wordWrap = false;
    int maxChars = 0;
    std::string value;
};

// Where a child stands, before the class origin is taken off.
struct Placing {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

struct ChildSpec {
    struct Svg {
        std::string file;     // resolved path
        std::string element;  // empty: the whole document
    };
    struct Instance {
        std::string className;
        std::variant<std::monostate, int, std::string> frame;  // where it stops
        bool play = false;                                     // plays from frame 1 instead
        // Texts put into named text fields of the instance (a digit on each of ten buttons).
        std::vector<std::pair<std::string, std::string>> texts;
    };
    struct Group {
        std::vector<ChildSpec> children;
    };

    std::variant<Svg, Instance, TextSpec, Group> content;
    std::string name;
    Placing placing;
    std::optional<std::uint32_t> tint;
    bool visible = true;
    std::optional<bool> mouseEnabled;
};

struct FrameSpec {
    std::string label;
    int hold = 1;
    // Named children move from this frame's placing to the next frame's over the held frames.
    std::optional<TweenEase> tween;
    bool stop = false;  // the clip stops when it enters this frame
    std::vector<ChildSpec> children;
};

struct ClassSpec {
    std::string name;
    AssetKind kind = AssetKind::Clip;
    std::string manifest;   // the file that defines it, for messages
    std::string soundFile;  // resolved path, sounds only
    display::Point origin;
    std::vector<FrameSpec> frames;  // clips, buttons and panels
    TextSpec text;                  // text classes
};

}  // namespace assets

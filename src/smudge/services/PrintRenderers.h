#pragma once

#include <functional>
#include <memory>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class Snapshot;

// The painters that can draw a saved picture again from its parts at any size, by the name of
// their screen (the one the gallery list stores): a print or a PNG of such a picture is drawn at
// print size, sharp, rather than scaled up from its JPEG. Each painter adds its own at start-up.
class PrintRenderers final {
public:
    PrintRenderers() = delete;

    // The picture of `record` with its long side `longSide` pixels, on white; null when the record
    // is not one this painter draws.
    using Renderer =
        std::function<std::shared_ptr<display::BitmapData>(const Snapshot& record, int longSide)>;

    // A picture of width x height units drawn with its long side `longSide` pixels: its pixels,
    // and the pixels per unit.
    struct Size {
        int width;
        int height;
        double scale;
    };
    static Size sizeFor(double width, double height, int longSide);

    // Replaces a renderer already added under the name.
    static void add(const std::string& screenName, Renderer renderer);
    static void remove(const std::string& screenName);
    // Null when nothing was added under the name.
    static std::shared_ptr<display::BitmapData> render(const std::string& screenName, const Snapshot& record,
                                                       int longSide);
};

}  // namespace smudge

#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace display {

class DisplayObjectContainer;

// Compares a frame drawn by redrawing only what changed with the same frame drawn whole.
class RedrawCheck final {
public:
    // Nothing when every pixel is the same; else where the first pixel (row by row) differs, its
    // two colours and the object drawn topmost there, with its ancestors: the likely object that
    // changed without marking itself dirty.
    static std::optional<std::string> compare(const QImage& kept, const QImage& whole,
                                              const DisplayObjectContainer& stage);
};

}  // namespace display

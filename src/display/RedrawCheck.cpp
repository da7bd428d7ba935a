/*
 * Scans two frames row by row and turns their first differing pixel into a message. compare finds
 * the pixel, topmostAt searches the tree for the last drawn object whose painted bounds cover it,
 * and describe and hex put the object and colours into words. Both images are read as 32-bit
 * pixels, and the second must be at least as large as the first.
 */
#include "display/RedrawCheck.h"

#include "display/DisplayObjectContainer.h"

#include <cstdio>
#include <cstring>

namespace display {
namespace {

// The last object drawn whose pixels can reach the stage point, in drawing order.
const DisplayObject* topmostAt(const DisplayObject& object, Point p) {
    const DisplayObject* found = nullptr;
    const Rect drawn = object.paintedStageBounds();
    // The object is only a first candidate: children are searched even when its own bounds miss
    // the point, and later ones replace earlier ones.
    if (drawn.contains(p.x, p.y)) found = &object;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (auto& child : c->children())
            if (auto* below = topmostAt(*child, p)) found = below;
    return found;
}

std::string describe(const DisplayObject* object) {
    if (!object) return "nothing but the stage";
    std::string text;
    // The walk stops before the object that has no parent, so the root is not named.
    for (const DisplayObject* o = object; o && o->parent(); o = o->parent()) {
        if (!text.empty()) text += " in ";
        text += o->className();
        if (!o->name().empty()) text += " \"" + o->name() + "\"";
    }
    return text;
}

std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

}  // namespace

std::optional<std::string> RedrawCheck::compare(const QImage& kept, const QImage& whole,
                                                const DisplayObjectContainer& stage) {
    const int rowBytes = kept.width() * 4;
    for (int y = 0; y < kept.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(kept.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(whole.constScanLine(y));
        if (std::memcmp(a, b, std::size_t(rowBytes)) == 0) continue;
        // This search has no bound of its own; it ends within the row because memcmp found a
        // difference there.
        int x = 0;
        while (a[x] == b[x]) ++x;
        const Point at{x + 0.5, y + 0.5};
        const DisplayObject* there = nullptr;
        for (auto& child : stage.children())
            if (auto* found = topmostAt(*child, at)) there = found;
        return "the frame redrawn where it changed differs from a full redraw at (" + std::to_string(x) +
               ", " + std::to_string(y) + "): " + hex(a[x]) + " instead of " + hex(b[x]) +
               "; drawn there: " + describe(there) + ", which changed without marking itself dirty";
    }
    return std::nullopt;
}

}  // namespace display

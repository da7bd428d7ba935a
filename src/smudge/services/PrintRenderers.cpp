/*
 * Keeps a table from screen name to painter, which render looks up and calls, and works out the
 * pixel size for a given long side.
 */
#include "smudge/services/PrintRenderers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace smudge {
namespace {

// Filled at start-up, with the screens, and read from then on.
std::map<std::string, PrintRenderers::Renderer>& renderers() {
    // Built on the first call, so a painter can be added during start-up whatever the order in
    // which source files are initialised.
    static std::map<std::string, PrintRenderers::Renderer> table;
    return table;
}

}  // namespace

PrintRenderers::Size PrintRenderers::sizeFor(double width, double height, int longSide) {
    // At least one side must be above zero. For 5000 x 1 units and a long side of 2480 the scale
    // is 0.496; the height rounds to 0 and is raised to 1, so no side is ever empty.
    const double scale = longSide / std::max(width, height);
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))),
            scale};
}

void PrintRenderers::add(const std::string& screenName, Renderer renderer) {
    renderers()[screenName] = std::move(renderer);
}

void PrintRenderers::remove(const std::string& screenName) { renderers().erase(screenName); }

std::shared_ptr<display::BitmapData> PrintRenderers::render(const std::string& screenName,
                                                            const Snapshot& record, int longSide) {
    auto it = renderers().find(screenName);
    if (it == renderers().end()) return nullptr;
    return it->second(record, longSide);
}

}  // namespace smudge

#include "smudge/views/ScreenRegistry.h"

#include "kestrel/navigation/INavigator.h"

#include <map>

namespace smudge {
namespace {

// Filled at start-up, before the first screen is pushed, and read from then on.
std::map<std::string, ScreenRegistry::Opener>& openers() {
    static std::map<std::string, ScreenRegistry::Opener> table;
    return table;
}

}  // namespace

void ScreenRegistry::add(const std::string& screenName, Opener opener) {
    openers()[screenName] = std::move(opener);
}

void ScreenRegistry::remove(const std::string& screenName) { openers().erase(screenName); }

bool ScreenRegistry::has(const std::string& screenName) { return openers().count(screenName) > 0; }

bool ScreenRegistry::open(const std::string& screenName, kestrel::INavigator& navigator,
                          const Arguments& arguments) {
    auto it = openers().find(screenName);
    if (it == openers().end()) return false;
    // A copy: the opener may change the table while it runs.
    auto opener = it->second;
    opener(navigator, arguments);
    return true;
}

}  // namespace smudge

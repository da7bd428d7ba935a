#pragma once

#include <functional>
#include <string>
#include <utility>

namespace smudge {

// The language the app speaks, named as its catalogue is ("es", "de", "pt_BR"), for what it shows
// beside the texts of its catalogue: the terms of use, its own copy and the web host's page. It is
// asked afresh each time, so a language chosen on the parents' page counts from the next page on.
// Start-up registers the app's own choice in the locator.
class SpokenLanguage {
public:
    explicit SpokenLanguage(std::function<std::string()> current) : current_(std::move(current)) {}

    std::string current() const { return current_(); }

private:
    std::function<std::string()> current_;
};

}  // namespace smudge

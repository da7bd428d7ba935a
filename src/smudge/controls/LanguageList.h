#pragma once

#include "display/PointerBinding.h"
#include "display/Sprite.h"
#include "signals/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace assets {
class Library;
}

namespace smudge {

// The languages the app speaks in a row, each by its own name ("language_de" by name), the one
// spoken marked; a tap on another asks for it. The row shrinks to fit `maxWidth`.
class LanguageList final : public display::Sprite {
public:
    static constexpr double Gap = 18;

    LanguageList(assets::Library& library, const std::string& spoken, double maxWidth);

    signals::Signal<std::string> chosen;  // the catalogue name of a language other than the one spoken

    void dispose();

private:
    std::vector<std::unique_ptr<display::PointerBinding>> taps_;
};

}  // namespace smudge

/*
 * Lays the language names out from left to right, each starting where the one before ends, then
 * scales the whole row down if it is too wide.
 */
#include "smudge/controls/LanguageList.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "text/Languages.h"

#include <algorithm>

namespace smudge {

LanguageList::LanguageList(assets::Library& library, const std::string& spoken, double maxWidth) {
    double x = 0;
    for (const auto& language : text::Languages) {
        const std::string code = language.code;
        auto item = library.createClip(code == spoken ? "LanguageNameChosen" : "LanguageName");
        item->setName("language_" + code);
        if (auto name = item->getChildByNameAs<display::TextField>("nameTxt")) {
            name->setText(language.ownName);
            // The box a tap hits ends where the name does, so that it meets its neighbour's.
            name->setBox(name->textWidth() + Gap, name->boxHeight());
        }
        item->setX(x);
        // Measured in the item's own coordinates, so its x is not counted twice.
        x += item->getBounds(item.get()).right();
        addChild(item);
        // The spoken language gets no tap, so `chosen` never reports it.
        if (code == spoken) continue;
        taps_.push_back(std::make_unique<display::PointerBinding>(
            *item, display::EventType::Click,
            [this, code](display::PointerEvent&) { chosen.dispatch(code); }));
    }
    // The last name's trailing Gap is not counted. A row ending at x = 418 is 400 wide, and a
    // maxWidth of 200 scales it by 0.5.
    const double width = x - Gap;
    if (width > maxWidth && width > 0) setScale(maxWidth / width);
}

void LanguageList::dispose() {
    taps_.clear();
    chosen.unsubscribeAll();
}

}  // namespace smudge

/*
 * Lets a saved picture be renamed or one of its options be chosen. A tap on an option sends its
 * name with the current text of the name field, and OK sends the text only if it differs from the
 * initial name; both then close the dialog. The view's children are looked up by name, and those
 * checked for null may be absent from the clip.
 */
#include "smudge/controls/OptionsDialog.h"

#include "assets/Library.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "kestrel/Kestrel.h"
#include "smudge/controls/DeleteQuestionDialog.h"
#include "text/Translation.h"

namespace smudge {
namespace {

// Kept untranslated here; tr is applied where each is shown.
constexpr const char* SaveText = text::trNoop("Guardar");
constexpr const char* CancelText = text::trNoop("Cancelar");
constexpr const char* ButtonSuffix = "Button";

std::shared_ptr<display::DisplayObjectContainer> makeView() {
    return kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("GalleryItemOptionsDialog");
}

}  // namespace

OptionsDialog::OptionsDialog(const std::string& name, std::shared_ptr<display::BitmapData> thumbnail)
    : Dialog(makeView(), std::nullopt, text::tr(CancelText)), initialName_(name) {
    nameField_ = view()->getChildByNameAs<display::TextField>("titleInput");
    if (nameField_) {
        nameField_->setText(name);
        nameListener_ = nameField_->addEventListener(display::EventType::Change, [this](display::Event&) {
            // Once edited it stays "Guardar", even when the name is typed back as it was.
            if (auto label = view()->getChildByNameAs<display::TextField>("okTxt"))
                label->setText(text::tr(SaveText));
        });
    }
    showPictureInPlace(*view(), std::move(thumbnail));
    for (const char* button : {"openButton", "deleteButton", "shareButton", "printButton", "unshareButton"})
        listenToOption(button);
    // Its tap is already bound above, so offerUnsharing only has to make it visible.
    if (auto unshare = view()->getChildByName("unshareButton")) unshare->setVisible(false);
}

void OptionsDialog::offerUnsharing() {
    if (auto unshare = view()->getChildByName("unshareButton")) unshare->setVisible(true);
}

void OptionsDialog::listenToOption(const char* buttonName) {
    auto button = view()->getChildByName(buttonName);
    if (!button) return;
    // The lambda keeps its own copy of the name, and the binding lives in optionTaps_ until
    // dispose.
    optionTaps_.push_back(std::make_unique<display::PointerBinding>(
        *button, display::EventType::Click,
        [this, name = std::string(buttonName)](display::PointerEvent&) { onOptionPressed(name); }));
}

void OptionsDialog::onOptionPressed(const std::string& buttonName) {
    std::string option = buttonName;
    // "deleteButton" becomes "delete". A name without the suffix would make erase throw
    // std::out_of_range, so each name in the constructor's list must end in it.
    option.erase(option.find(ButtonSuffix));
    // Sent before the close, while the name field can still be read.
    optionSelected.dispatch(option, nameText());
    onClose().dispatch();
}

void OptionsDialog::onOk() {
    const std::string text = nameText();
    // An unchanged name gives no result, only the close; so does a name edited and then typed
    // back.
    if (text != initialName_) onResult().dispatch(true, text);
    onClose().dispatch();
}

// Without a field, as in a clip that lacks one or after dispose, the name counts as unchanged.
std::string OptionsDialog::nameText() const { return nameField_ ? nameField_->text() : initialName_; }

void OptionsDialog::dispose() {
    optionTaps_.clear();
    // The listener captures `this`, so it is removed while the field is still held, before the
    // base class is disposed of.
    if (nameField_) nameField_->removeEventListener(nameListener_);
    nameField_.reset();
    optionSelected.unsubscribeAll();
    Dialog::dispose();
}

}  // namespace smudge

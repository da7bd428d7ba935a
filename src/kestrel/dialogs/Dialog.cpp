/*
 * Turns a tap on a panel's button into a result followed by a close. The constructor finds the
 * named children once, fills in the texts and binds the taps; onOk and onCancel then dispatch
 * onResult_ and onClose_ in that order. dispose drops the subscribers first, then the bindings,
 * the buttons and the view, while the texts stay readable.
 */
#include "kestrel/dialogs/Dialog.h"

#include <stdexcept>

namespace kestrel {

Dialog::Dialog(std::shared_ptr<display::DisplayObjectContainer> view, std::optional<std::string> message,
               std::optional<std::string> okText, std::optional<std::string> cancelText,
               std::optional<std::string> title)
    : view_(std::move(view)),
      message_(std::move(message)),
      okText_(std::move(okText)),
      cancelText_(std::move(cancelText)),
      title_(std::move(title)) {
    if (!view_) throw std::invalid_argument("A dialog needs a view");
    okButton_ = view_->getChildByName("okButton");
    cancelButton_ = view_->getChildByName("cancelButton");
    userInput_ = view_->getChildByNameAs<display::TextField>("userInput");
    if (okButton_) okTap_ = bindTap(*okButton_, &Dialog::onOk);
    showText("message", message_);
    showText("title", title_);
    showText("okTxt", okText_);
    showText("cancelTxt", cancelText_);
    if (cancelButton_) cancelTap_ = bindTap(*cancelButton_, &Dialog::onCancel);
}

std::unique_ptr<display::PointerBinding> Dialog::bindTap(display::DisplayObject& button,
                                                         void (Dialog::*answer)()) {
    // The call through the member pointer is virtual, so a subclass's override of onOk or onCancel
    // answers the tap. The handler holds this raw, so a binding must not outlive the dialog.
    return std::make_unique<display::PointerBinding>(
        button, display::EventType::Click, [this, answer](display::PointerEvent&) { (this->*answer)(); });
}

void Dialog::showText(const char* fieldName, const std::optional<std::string>& text) {
    auto field = view_->getChildByNameAs<display::TextField>(fieldName);
    if (!field) return;
    // Labels lie over their buttons: taps go through them to the button beneath.
    field->setMouseEnabled(false);
    if (text) field->setText(*text);
}

void Dialog::onOk() {
    std::optional<std::string> text;
    // A panel without an input answers OK with no text, while an input left empty still gives a
    // string.
    if (userInput_) text = userInput_->text();
    onResult_.dispatch(true, text);
    onClose_.dispatch();
}

void Dialog::onCancel() {
    onResult_.dispatch(false, std::nullopt);
    onClose_.dispatch();
}

void Dialog::dispose() {
    onResult_.unsubscribeAll();
    onClose_.unsubscribeAll();
    okTap_.reset();
    cancelTap_.reset();
    okButton_.reset();
    cancelButton_.reset();
    userInput_.reset();
    view_.reset();
}

}  // namespace kestrel

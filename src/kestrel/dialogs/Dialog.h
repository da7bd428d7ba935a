#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/TextField.h"
#include "kestrel/IDisposable.h"
#include "kestrel/dialogs/IDialog.h"
#include "display/PointerBinding.h"

#include <memory>
#include <optional>
#include <string>

namespace kestrel {

// Wraps an editor-made panel. Its named children, all optional: "okButton" and "cancelButton"
// answer; "message", "title", "okTxt" and "cancelTxt" show the texts given (a text not given
// leaves the field as drawn); "userInput" supplies the text of an OK answer.
class Dialog : public IDialog, public IDisposable {
public:
    Dialog(std::shared_ptr<display::DisplayObjectContainer> view, std::optional<std::string> message,
           std::optional<std::string> okText = std::nullopt,
           std::optional<std::string> cancelText = std::nullopt,
           std::optional<std::string> title = std::nullopt);

    signals::Signal<bool, std::optional<std::string>>& onResult() override { return onResult_; }
    signals::Signal<>& onClose() override { return onClose_; }
    const std::optional<std::string>& okText() const override { return okText_; }
    const std::optional<std::string>& cancelText() const override { return cancelText_; }
    const std::optional<std::string>& message() const override { return message_; }
    const std::optional<std::string>& title() const override { return title_; }

    // The panel; null once disposed.
    const std::shared_ptr<display::DisplayObjectContainer>& view() const { return view_; }

    void dispose() override;

protected:
    virtual void onOk();
    virtual void onCancel();

private:
    void showText(const char* fieldName, const std::optional<std::string>& text);
    std::unique_ptr<display::PointerBinding> bindTap(display::DisplayObject& button,
                                                     void (Dialog::*answer)());

    std::shared_ptr<display::DisplayObjectContainer> view_;
    std::optional<std::string> message_;
    std::optional<std::string> okText_;
    std::optional<std::string> cancelText_;
    std::optional<std::string> title_;
    signals::Signal<bool, std::optional<std::string>> onResult_;
    signals::Signal<> onClose_;
    std::shared_ptr<display::DisplayObject> okButton_;
    std::shared_ptr<display::DisplayObject> cancelButton_;
    std::shared_ptr<display::TextField> userInput_;
    std::unique_ptr<display::PointerBinding> okTap_;
    std::unique_ptr<display::PointerBinding> cancelTap_;
};

}  // namespace kestrel

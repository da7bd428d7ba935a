#pragma once

#include "display/Event.h"
#include "kestrel/dialogs/Dialog.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace display {
class BitmapData;
class TextField;
}  // namespace display

namespace smudge {

// What the gallery offers for one picture: the picture larger, its name to edit, and open,
// delete and share. The OK button reads "Cancelar" until the name is edited and "Guardar" after;
// it answers (true, new name) only when the name differs from the one the dialog opened with.
class OptionsDialog final : public kestrel::Dialog {
public:
    static constexpr const char* OpenOption = "open";
    static constexpr const char* DeleteOption = "delete";
    static constexpr const char* ShareOption = "share";
    // Printing and saving as a file, for adults behind the parental gate.
    static constexpr const char* PrintOption = "print";
    // Taking a shared picture off the web, behind the parental gate; offered only when asked for.
    static constexpr const char* UnshareOption = "unshare";

    // The thumbnail is the gallery slot's own bitmap, shown as it is; null leaves the panel's
    // empty picture place.
    OptionsDialog(const std::string& name, std::shared_ptr<display::BitmapData> thumbnail);

    // The option and the name field's text as it stands, then the dialog closes.
    signals::Signal<std::string, std::string> optionSelected;

    // Shows "Dejar de compartir", for a picture that is shared.
    void offerUnsharing();

    void dispose() override;

protected:
    void onOk() override;

private:
    void listenToOption(const char* buttonName);
    void onOptionPressed(const std::string& buttonName);
    std::string nameText() const;

    std::shared_ptr<display::TextField> nameField_;
    display::ListenerId nameListener_ = 0;
    std::string initialName_;
    std::vector<std::unique_ptr<display::PointerBinding>> optionTaps_;
};

}  // namespace smudge

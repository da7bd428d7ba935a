#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/FitArea.h"
#include "kestrel/dialogs/IDialogService.h"

#include <memory>
#include <vector>

namespace kestrel {

// Presents dialogs in the dialog layer, above every screen. One dimming background serves all
// open dialogs and stays until the last one has closed; each presentation sets its colour anew.
// A newer dialog stands on top of older ones.
class KestrelDialogService final : public IDialogService,
                                   public std::enable_shared_from_this<KestrelDialogService> {
public:
    explicit KestrelDialogService(std::shared_ptr<display::DisplayObjectContainer> layer);

    void setContainerVisible(bool visible) override;
    // Fails, changing nothing, for a dialog that is not a Dialog.
    void present(const std::shared_ptr<IDialog>& dialog, std::uint32_t backgroundColor,
                 double backgroundAlpha, bool animated, double heightPercent,
                 bool closeOnTapOutside) override;

    // Closes the topmost open dialog as a tap outside it would, without a result, and says whether
    // there was one. A hidden dialog layer keeps its dialogs.
    bool dismissTopmost();

    // The app is ending: every open dialog goes at once, without a result.
    void disposeAll();

    // The dialog presented last and not yet closed.
    std::shared_ptr<IDialog> currentDialog() const { return current_; }

private:
    void close(const std::shared_ptr<IDialog>& dialog, display::DisplayObject& view);
    void listenToTapsOutside();
    void stopListeningToTapsOutside();

    std::shared_ptr<display::DisplayObjectContainer> layer_;
    std::shared_ptr<display::FitArea> background_;  // made at the first presentation, kept for good
    std::shared_ptr<IDialog> current_;
    std::vector<std::shared_ptr<IDialog>> open_;  // held here from presentation to close
    display::ListenerId tapOutside_ = 0;          // 0 while not listening
};

}  // namespace kestrel

#pragma once

#include "host/media/IMediaPrompt.h"

#include <memory>

class QFileDialog;

namespace host {

// The photo library of a desktop: the system's own file chooser for pictures (a native or
// portal dialog where the desktop has one, Qt's own otherwise), opening in the Pictures folder.
class FileDialogPicker final : public IMediaPrompt {
public:
    FileDialogPicker();
    ~FileDialogPicker() override;

    void open() override;

private:
    std::unique_ptr<QFileDialog> dialog_;
};

}  // namespace host

#pragma once

#include "host/media/IMediumLoader.h"

#include <memory>

namespace host {

// Loads a picture file on a worker thread, upright and no larger than it must be to cover the
// screen, and hands the bitmap to the UI thread. A file that is not a whole picture is an
// input/output error.
class ImageFileLoader final : public IMediumLoader, public std::enable_shared_from_this<ImageFileLoader> {
public:
    ImageFileLoader(int coverWidth, int coverHeight);

    void load(std::shared_ptr<Medium> medium) override;

private:
    void decode(const std::string& path);

    int coverWidth_;
    int coverHeight_;
    std::shared_ptr<Medium> medium_;  // while it has not arrived
};

}  // namespace host

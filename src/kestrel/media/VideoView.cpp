/*
 * Paints a camera's frames into the view's own bitmap. The camera's frame signal triggers each
 * repaint, and its failure signal is passed on through cameraFailed. Both subscriptions hold a
 * bare pointer to the view, so they must end before it does.
 */
#include "kestrel/media/VideoView.h"

#include "display/FitArea.h"
#include "host/media/ICamera.h"

#include <algorithm>

namespace kestrel {

constexpr std::uint32_t Black = 0xFF000000;

// A width or height of zero or less becomes 1, so the bitmap has at least one pixel.
VideoView::VideoView(int width, int height)
    : display::Bitmap(
          std::make_shared<display::BitmapData>(std::max(1, width), std::max(1, height), false, Black),
          true) {}

// Nothing is drawn here: the view may go when the platform that would draw it is ending.
VideoView::~VideoView() { detachCamera(); }

void VideoView::attachCamera(std::shared_ptr<host::ICamera> camera) {
    clear();
    camera_ = std::move(camera);
    if (!camera_) return;
    frames_ = camera_->frameChanged.subscribe([this] { showFrame(); });
    failures_ =
        camera_->failed.subscribe([this](const std::string& reason) { cameraFailed.dispatch(reason); });
    // Started only after both subscriptions, so a failure reported from within start still reaches
    // cameraFailed.
    camera_->start();
    showFrame();
}

void VideoView::clear() {
    detachCamera();
    bitmapData()->fillRect(bitmapData()->rect(), Black);
}

void VideoView::detachCamera() {
    if (!camera_) return;
    // Unsubscribing precedes stop, so nothing the camera signals while stopping reaches the view.
    camera_->frameChanged.unsubscribe(frames_);
    camera_->failed.unsubscribe(failures_);
    camera_->stop();
    camera_.reset();
}

void VideoView::showFrame() {
    auto frame = camera_ ? camera_->frame() : nullptr;
    if (!frame) return;
    auto& view = *bitmapData();
    // The frame covers the view, centred.
    const auto cover =
        display::FitArea::place(frame->rect(), view.rect(), display::ScaleMode::ProportionalOutside,
                                display::HorizontalAlign::Center, display::VerticalAlign::Middle);
    auto matrix = display::Matrix::scaling(cover.scaleX, cover.scaleY)
                      .then(display::Matrix::translation(cover.x, cover.y));
    view.draw(*frame, &matrix, display::BlendMode::Normal, true);
}

}  // namespace kestrel

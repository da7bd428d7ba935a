/*
 * Waits for a medium to settle if need be, decodes its file on Qt's global thread pool and posts
 * the outcome to the UI thread. Both the wait and the decoding hold the loader only weakly, so
 * dropping it silences the result instead of keeping it alive.
 */
#include "host/media/ImageFileLoader.h"

#include "display/BitmapData.h"
#include "host/UiThread.h"
#include "host/media/ImageDecoder.h"

#include <QThreadPool>

namespace host {

ImageFileLoader::ImageFileLoader(int coverWidth, int coverHeight)
    : coverWidth_(coverWidth), coverHeight_(coverHeight) {}

void ImageFileLoader::load(std::shared_ptr<Medium> medium) {
    if (!medium->settled()) {
        medium_ = medium;
        std::weak_ptr<ImageFileLoader> self = shared_from_this();
        medium->onSettled.subscribeOnce([self] {
            auto loader = self.lock();
            if (!loader) return;
            // Emptying medium_ first ends the loader's hold on the medium, while the local keeps
            // it alive through the second load(), which now finds it settled.
            auto arrived = std::move(loader->medium_);
            loader->load(arrived);
        });
        return;
    }
    // Settled without a path means no picture came; the error is dispatched before load() returns.
    if (!medium->path()) {
        onIoError.dispatch();
        return;
    }
    decode(*medium->path());
}

void ImageFileLoader::decode(const std::string& path) {
    std::weak_ptr<ImageFileLoader> self = shared_from_this();
    QSize cover(coverWidth_, coverHeight_);
    // Begun before the task is queued and ended only after the result is posted, so there is no
    // gap in which neither the work nor its answer is pending.
    UiThread::beginBackgroundWork();
    QThreadPool::globalInstance()->start([self, path, cover] {
        QImage image = ImageDecoder::decode(path, cover);
        // The bitmap is made here too, so the UI thread only hands it on.
        std::shared_ptr<display::BitmapData> bitmap;
        if (!image.isNull()) bitmap = display::BitmapData::fromImage(image, image.hasAlphaChannel());
        image = QImage();
        UiThread::post([self, bitmap] {
            auto loader = self.lock();
            if (!loader) return;
            if (bitmap)
                loader->onComplete.dispatch(bitmap);
            else
                loader->onIoError.dispatch();
        });
        UiThread::endBackgroundWork();
    });
}

}  // namespace host

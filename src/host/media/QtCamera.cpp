#include "host/media/QtCamera.h"

#include "display/BitmapData.h"
#include "display/LogLine.h"

#include <cmath>
#include <limits>

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace host {
namespace {

CameraDevice describe(const QCameraDevice& device) {
    CameraPosition position = CameraPosition::Unknown;
    if (device.position() == QCameraDevice::FrontFace) position = CameraPosition::Front;
    if (device.position() == QCameraDevice::BackFace) position = CameraPosition::Back;
    return {device.description().toStdString(), position};
}

}  // namespace

QtCamera::QtCamera(const QCameraDevice& device)
    : device_(describe(device)),
      camera_(std::make_unique<QCamera>(device)),
      session_(std::make_unique<QMediaCaptureSession>()),
      sink_(std::make_unique<QVideoSink>()),
      receiver_(std::make_unique<QObject>()),
      devices_(std::make_unique<QMediaDevices>()) {
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // The sink may report from a thread of the backend; the receiver lives on the UI thread.
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, receiver_.get(),
                     [this](const QVideoFrame& frame) {
                         QImage image = frame.toImage();
                         if (image.isNull()) return;
                         frame_ = display::BitmapData::fromImage(image, false);
                         frameChanged.dispatch();
                     });
    QObject::connect(camera_.get(), &QCamera::errorOccurred, receiver_.get(),
                     [this](QCamera::Error, const QString& text) {
                         display::LogLine::of("Camera ", device_.name, ": ", text.toStdString());
                         failed.dispatch(text.toStdString());
                     });
    // Unplugged while filming: the system lists it no more.
    QObject::connect(devices_.get(), &QMediaDevices::videoInputsChanged, receiver_.get(), [this] {
        if (!camera_->isActive() || QMediaDevices::videoInputs().contains(camera_->cameraDevice())) return;
        display::LogLine::of("Camera ", device_.name, ": unplugged");
        failed.dispatch("unplugged");
    });
}

QtCamera::~QtCamera() {
    // The receiver goes first, so no frame arrives at a camera half destroyed.
    receiver_.reset();
    camera_->stop();
}

std::vector<CameraDevice> QtCamera::devices() {
    std::vector<CameraDevice> out;
    for (const auto& device : QMediaDevices::videoInputs()) out.push_back(describe(device));
    return out;
}

std::shared_ptr<QtCamera> QtCamera::open(int index) {
    auto inputs = QMediaDevices::videoInputs();
    if (index < 0 || index >= inputs.size()) return nullptr;
    return std::make_shared<QtCamera>(inputs[index]);
}

std::shared_ptr<QtCamera> QtCamera::openDefault() {
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return nullptr;
    return std::make_shared<QtCamera>(device);
}

void QtCamera::setQuality(int, int pictureQuality) {
    // A live camera has no bandwidth to limit; full quality keeps it off compressed formats
    // where the camera offers raw ones.
    compressedAllowed_ = pictureQuality < 100;
    chooseFormat();
}

void QtCamera::setMode(int width, int height, double framesPerSecond) {
    width_ = width;
    height_ = height;
    framesPerSecond_ = framesPerSecond;
    chooseFormat();
}

// The format nearest the size asked for that films at least as fast, raw before compressed.
void QtCamera::chooseFormat() {
    QCameraFormat best;
    double bestCost = std::numeric_limits<double>::infinity();
    for (const auto& format : camera_->cameraDevice().videoFormats()) {
        QSize size = format.resolution();
        double cost =
            std::abs(std::log(double(size.width() * size.height()) / std::max(1, width_ * height_)));
        if (format.maxFrameRate() < framesPerSecond_) cost += 10;
        if (format.pixelFormat() == QVideoFrameFormat::Format_Jpeg && !compressedAllowed_) cost += 1;
        if (cost < bestCost) {
            bestCost = cost;
            best = format;
        }
    }
    if (!best.isNull()) camera_->setCameraFormat(best);
}

void QtCamera::start() { camera_->start(); }

void QtCamera::stop() { camera_->stop(); }

}  // namespace host

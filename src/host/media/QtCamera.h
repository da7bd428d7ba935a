#pragma once

#include "host/media/ICamera.h"

#include <memory>
#include <vector>

class QCamera;
class QCameraDevice;
class QMediaCaptureSession;
class QMediaDevices;
class QObject;
class QVideoSink;

namespace host {

// A real camera of the system through Qt Multimedia: a capture session films into a video sink,
// whose latest frame becomes the camera's frame.
class QtCamera final : public ICamera {
public:
    explicit QtCamera(const QCameraDevice& device);
    ~QtCamera() override;

    // The system's cameras in its own order, and the one it uses by default (null without any).
    static std::vector<CameraDevice> devices();
    static std::shared_ptr<QtCamera> open(int index);
    static std::shared_ptr<QtCamera> openDefault();

    const CameraDevice& device() const override { return device_; }
    void setQuality(int bandwidth, int pictureQuality) override;
    void setMode(int width, int height, double framesPerSecond) override;
    void start() override;
    void stop() override;
    std::shared_ptr<display::BitmapData> frame() const override { return frame_; }

private:
    void chooseFormat();

    CameraDevice device_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QObject> receiver_;       // frames reach the UI thread through it
    std::unique_ptr<QMediaDevices> devices_;  // tells when the camera is unplugged
    int width_ = 640;
    int height_ = 480;
    double framesPerSecond_ = 24;
    bool compressedAllowed_ = true;
    std::shared_ptr<display::BitmapData> frame_;
};

}  // namespace host

#pragma once

#include "host/media/ICamera.h"
#include "motion/Timer.h"

#include <cstdint>
#include <memory>

namespace host {

// A camera made up for runs without real ones: it films a moving test picture in its position's
// colours, with its position's name and a running frame number, at the size and rate asked for,
// on the app's one clock.
class SyntheticCamera final : public ICamera {
public:
    explicit SyntheticCamera(CameraDevice device);

    const CameraDevice& device() const override { return device_; }
    void setQuality(int bandwidth, int pictureQuality) override;
    void setMode(int width, int height, double framesPerSecond) override;
    void start() override;
    void stop() override;
    std::shared_ptr<display::BitmapData> frame() const override { return frame_; }

private:
    void film();

    CameraDevice device_;
    int width_ = 640;
    int height_ = 480;
    double framesPerSecond_ = 24;
    std::unique_ptr<motion::Timer> timer_;  // while started
    std::uint64_t frameNumber_ = 0;
    std::shared_ptr<display::BitmapData> frame_;
};

}  // namespace host

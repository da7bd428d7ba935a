#pragma once

#include <memory>
#include <string>

namespace motion {
class DelayedCall;
}

namespace smudge {

// A continuous sound that follows a finger on the canvas: it starts silent with the stroke, is as
// loud as the finger is fast, fades away while the finger holds still and ends with the stroke.
// Every change glides, so that the sound never clicks.
class GestureLoopSound final {
public:
    // `fullSpeed`: how far the finger moves between two moves to be heard at full volume.
    GestureLoopSound(std::string key, double fullSpeed, double volume);
    ~GestureLoopSound();
    GestureLoopSound(const GestureLoopSound&) = delete;
    GestureLoopSound& operator=(const GestureLoopSound&) = delete;

    void begin();
    void moved(double distance);
    void end();

private:
    void glideTo(double volume, double seconds);

    std::string key_;
    double fullSpeed_;
    double volume_;
    bool running_ = false;
    std::shared_ptr<motion::DelayedCall> stillness_;  // fades the sound when no move comes
};

}  // namespace smudge

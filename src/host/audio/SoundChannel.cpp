/*
 * Plays one sound into the mixer's buffer, resampling and ramping the gain frame by frame. The
 * owner's calls only change state under mutex_; mixInto() acts on it at the next render, moving
 * frame_ through the sound and gain_ towards the volume, or towards 0 after stop(). It returns
 * false when the mixer may let go of the channel.
 */
#include "host/audio/SoundChannel.h"

#include "host/audio/Sound.h"

#include <algorithm>
#include <cmath>

namespace host {

SoundChannel::SoundChannel(std::shared_ptr<const Sound> sound, double startFrame, double repeatFrame,
                           int loops, double volume, double pitch)
    : sound_(std::move(sound)),
      repeatFrame_(repeatFrame),
      frame_(startFrame),
      pitch_(std::clamp(pitch, 0.25, 4.0)),
      loopsLeft_(std::max(loops, 0)),
      volume_(std::clamp(volume, 0.0, 1.0)),
      gain_(static_cast<float>(volume_)),
      playing_(true) {
    // A repeat point at or past the end leaves nothing to repeat, and would give the fmod in
    // mixInto() a zero or negative span.
    if (sound_ && repeatFrame_ >= static_cast<double>(sound_->frames())) loopsLeft_ = 0;
    if (!sound_ || startFrame >= static_cast<double>(sound_->frames())) {
        frame_ = sound_ ? static_cast<double>(sound_->frames()) : 0;
        playing_ = false;
    }
    // A sound begins at rest, but a playback that starts inside it, or a loop (whose first sample
    // carries on from its last), would begin with a jump: it fades in.
    if (startFrame > 0 || loopsLeft_ > 0) gain_ = 0;
}

double SoundChannel::position() const {
    std::lock_guard lock(mutex_);
    if (!sound_) return 0;
    // stopping_ stays set after the fade, so the position holds where stop() was called although
    // frame_ ran on.
    return (stopping_ ? stopFrame_ : frame_) * 1000.0 / sound_->sampleRate();
}

double SoundChannel::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void SoundChannel::setVolume(double volume) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(volume, 0.0, 1.0);
}

void SoundChannel::stop(double fadeSeconds) {
    std::lock_guard lock(mutex_);
    // A second stop() changes neither the position nor the fade of the first.
    if (!playing_ || stopping_) return;
    stopping_ = true;
    stopFrame_ = frame_;
    stopFadeSeconds_ = std::max(fadeSeconds, VolumeRampSeconds);
}

bool SoundChannel::playing() const {
    std::lock_guard lock(mutex_);
    return playing_ && !stopping_;
}

bool SoundChannel::mixInto(float* out, std::size_t frames, int outputRate) {
    std::lock_guard lock(mutex_);
    if (!playing_) return false;
    const Sound& sound = *sound_;
    // Sound frames per output frame: a 22050 Hz sound at pitch 1 on a 44100 Hz output moves 0.5
    // each time.
    const double step = pitch_ * sound.sampleRate() / outputRate;
    const auto rampStep =
        static_cast<float>(1.0 / ((stopping_ ? stopFadeSeconds_ : VolumeRampSeconds) * outputRate));
    const auto end = sound.frames();
    const auto endFrame = static_cast<double>(end);
    const auto loopStart = static_cast<std::int64_t>(repeatFrame_);
    const float target = stopping_ ? 0.0f : static_cast<float>(volume_);
    for (std::size_t i = 0; i < frames; ++i) {
        // Only a stopped channel ends on silence; one with volume 0 keeps advancing and can be
        // turned up again.
        if (stopping_ && gain_ <= 0) {
            playing_ = false;
            return false;
        }
        const auto i0 = static_cast<std::int64_t>(frame_);
        const auto fraction = static_cast<float>(frame_ - static_cast<double>(i0));
        // Past the last frame the curve goes on into the next pass, so a loop has no seam.
        std::int64_t i1 = i0 + 1;
        // On the last frame of the final pass there is no next sample, so the frame is blended
        // with itself instead of reading past the end.
        if (i1 >= end) i1 = loopsLeft_ > 0 ? loopStart : i0;
        for (int c = 0; c < 2; ++c) {
            float a = sound.sample(i0, c);
            float b = sound.sample(i1, c);
            out[2 * i + c] += (a + (b - a) * fraction) * gain_;
        }
        if (gain_ < target) gain_ = std::min(target, gain_ + rampStep);
        if (gain_ > target) gain_ = std::max(target, gain_ - rampStep);
        frame_ += step;
        if (frame_ >= endFrame) {
            if (loopsLeft_ == 0) {
                frame_ = endFrame;
                playing_ = false;
                return false;
            }
            --loopsLeft_;
            // The overshoot is kept, so loops do not drift: with the end at 1000 and the repeat at
            // 200, frame 1001.5 becomes 201.5. fmod covers a step longer than the whole loop.
            frame_ = repeatFrame_ + std::fmod(frame_ - endFrame, endFrame - repeatFrame_);
        }
    }
    return true;
}

}  // namespace host

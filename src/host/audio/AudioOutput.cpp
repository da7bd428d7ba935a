#include "host/audio/AudioOutput.h"

#include "display/LogLine.h"
#include "host/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

namespace host {
namespace {

// Short enough that a tap and its sound feel like one, long enough to ride out a busy frame.
constexpr qint64 BufferMicroseconds = 60000;
// The longest stretch of the mix a silent sink renders (and drops) at once.
constexpr double SilentStretchMs = 250;

// The pull end of the sink: every read renders the next stretch of the mix in the device format.
class MixerStream final : public QIODevice {
public:
    MixerStream(std::shared_ptr<Mixer> mixer, QAudioFormat format)
        : mixer_(std::move(mixer)), format_(format) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // The mix has no end, so the sink is told that there is plenty more.
        return std::numeric_limits<qint32>::max() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const int frameBytes = format_.bytesPerFrame();
        // Whole frames only: 1003 bytes at 4 bytes a frame give 250 frames, and 1000 is returned.
        const auto frames = static_cast<std::size_t>(maxSize / frameBytes);
        mix_.resize(frames * Mixer::Channels);
        mixer_->render(mix_.data(), frames);
        const int channels = format_.channelCount();
        const int sampleBytes = format_.bytesPerSample();
        for (std::size_t f = 0; f < frames; ++f) {
            const float left = mix_[2 * f];
            const float right = mix_[2 * f + 1];
            for (int c = 0; c < channels; ++c) {
                // Mono gets the mean of both sides; channels past the second stay silent.
                float v = channels == 1 ? (left + right) / 2 : c == 0 ? left : c == 1 ? right : 0.0f;
                write(data + f * frameBytes + c * sampleBytes, v);
            }
        }
        return static_cast<qint64>(frames) * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Expects v in -1 to 1, as nothing is clamped here. Int16 maps 1 to 32767; unsigned 8 bit has
    // its zero at 128 and runs from 1 to 255. memcpy spares `to` from having to be aligned.
    void write(char* to, float v) const {
        switch (format_.sampleFormat()) {
            case QAudioFormat::Float:
                std::memcpy(to, &v, sizeof v);
                break;
            case QAudioFormat::Int32: {
                auto s = static_cast<qint32>(std::lround(v * 2147483520.0));
                std::memcpy(to, &s, sizeof s);
                break;
            }
            case QAudioFormat::Int16: {
                auto s = static_cast<qint16>(std::lround(v * 32767.0f));
                std::memcpy(to, &s, sizeof s);
                break;
            }
            default: {
                auto s = static_cast<quint8>(std::lround(v * 127.0f + 128.0f));
                std::memcpy(to, &s, sizeof s);
                break;
            }
        }
    }

    std::shared_ptr<Mixer> mixer_;
    QAudioFormat format_;
    std::vector<float> mix_;
};

QAudioFormat chooseFormat(const QAudioDevice& device, int sampleRate) {
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(Mixer::Channels);
    for (auto sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format)) return format;
    }
    // May differ from the mixer in rate and channel count; openDevice() and readData() adapt to
    // that.
    return device.preferredFormat();
}

}  // namespace

// The sink runs on a thread of its own, so that a long frame on the UI thread cannot starve it.
struct AudioOutput::Device {
    QThread thread;
    QObject* context = nullptr;  // lives on `thread`; everything below is touched only there
    QAudioSink* sink = nullptr;
    MixerStream* stream = nullptr;
};

AudioOutput::AudioOutput(std::shared_ptr<Mixer> mixer, bool useDevice, motion::Juggler& clock)
    : mixer_(std::move(mixer)), clock_(clock), followedUntil_(clock.now()) {
    advanced_ = clock_.advanced.subscribe([this] { follow(); });
    // Sounds are played on the UI thread, as the clock runs: the channels playing are brought to
    // the moment a new one starts, which then starts from there.
    starting_ = mixer_->channelStarting.subscribe([this] { follow(); });
    if (useDevice) {
        openDevice();
    } else {
        display::LogLine::of("audio: silent output");
    }
}

void AudioOutput::openDevice() {
    QAudioDevice card = QMediaDevices::defaultAudioOutput();
    if (card.isNull()) {
        display::LogLine::of("audio: no output device, silent output");
        return;
    }
    QAudioFormat format = chooseFormat(card, mixer_->sampleRate());
    if (!format.isValid() || format.bytesPerFrame() == 0) {
        display::LogLine::of("audio: no usable output format, silent output");
        return;
    }
    // The mixer follows the card: samples made for 44100 Hz but played at 48000 would run about 9
    // percent too fast.
    mixer_->setSampleRate(format.sampleRate());

    auto device = std::make_unique<Device>();
    device->context = new QObject;
    // Calls invoked on `context` run on the thread it lives on, so the sink and the stream get
    // created there.
    device->context->moveToThread(&device->thread);
    device->thread.start();
    bool started = false;
    QMetaObject::invokeMethod(
        device->context,
        [&, d = device.get()] {
            d->stream = new MixerStream(mixer_, format);
            d->stream->open(QIODevice::ReadOnly);
            d->sink = new QAudioSink(card, format);
            // Has to come before start(). 60 ms of stereo float at 48000 Hz are 2880 frames or
            // 23040 bytes.
            d->sink->setBufferSize(format.bytesForDuration(BufferMicroseconds));
            QObject::connect(d->sink, &QAudioSink::stateChanged, d->context, [this, d](QAudio::State state) {
                if (state == QAudio::StoppedState && d->sink->error() != QAudio::NoError) deviceLost_ = true;
            });
            d->sink->start(d->stream);
            // The caller blocks until this lambda returns, so the references to its locals hold
            // and `started` is set when it is read.
            started = d->sink->error() == QAudio::NoError;
        },
        Qt::BlockingQueuedConnection);
    // Kept even after a failed start, so that the destructor still ends the thread; deviceLost_
    // then makes silent() true.
    device_ = std::move(device);
    if (started) {
        display::LogLine::of("audio: ", card.description().toStdString(), " ", format.sampleRate(), " Hz");
    } else {
        display::LogLine::of("audio: the output device failed, silent output");
        deviceLost_ = true;
    }
}

AudioOutput::~AudioOutput() {
    clock_.advanced.unsubscribe(advanced_);
    mixer_->channelStarting.unsubscribe(starting_);
    if (!device_) return;
    QMetaObject::invokeMethod(
        device_->context,
        [d = device_.get()] {
            d->sink->stop();
            delete d->sink;
            delete d->stream;
        },
        Qt::BlockingQueuedConnection);
    device_->thread.quit();
    device_->thread.wait();
    delete device_->context;
}

bool AudioOutput::silent() const { return !device_ || deviceLost_; }

void AudioOutput::follow() {
    // A sound card keeps its own time; only the silent sink renders (and drops) the clock's time,
    // from the moment the card was lost too.
    const double now = clock_.now();
    if (silent() && mixer_->playingCount() > 0) {
        // A long stall of the UI thread is rendered a stretch at a time, in bounded memory.
        for (double from = followedUntil_; from < now; from += SilentStretchMs)
            mixer_->render(std::min(SilentStretchMs, now - from));
    }
    followedUntil_ = now;
}

}  // namespace host

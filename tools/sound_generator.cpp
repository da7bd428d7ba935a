// Makes every sound of the app from nothing but arithmetic, so that we own each sample.
//
// Writes mono Ogg Vorbis files at 22.05 kHz into the given folder (assets/sounds/ of the tree):
// the home music, a loop whose notes and echoes wrap around its end so that its last sample
// runs on into its first; the effects, each under 0.6 s and sounding from its first
// milliseconds; and the painting loops (the drip line, the poster brush, a flower's growth),
// quiet and seamless, which follow a finger for as long as it moves or holds.
// assets/sounds.json names the files; the tests in tests/host/audio/ measure them.
//
// tools/make-sounds builds it and writes the files: run it after changing a sound here.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <sndfile.h>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = std::numbers::pi;

using Buffer = std::vector<float>;

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A tone as a function of the time since its start, in seconds.
using Tone = std::function<double(double)>;

// Adds `tone` from `at` seconds on, for `length` seconds. With `wrap` the part that runs past
// the end of the buffer comes back in at its beginning, which is what makes a seamless loop.
void add(Buffer& out, double at, double length, double gain, const Tone& tone, bool wrap = false) {
    const auto first = static_cast<std::int64_t>(std::lround(at * Rate));
    const auto count = static_cast<std::int64_t>(length * Rate);
    const auto size = static_cast<std::int64_t>(out.size());
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t to = first + i;
        if (wrap) to %= size;
        if (to >= size) break;
        out[static_cast<std::size_t>(to)] += static_cast<float>(gain * tone(static_cast<double>(i) / Rate));
    }
}

double attack(double t, double seconds) { return std::min(1.0, t / seconds); }

// Struck metal: a few slightly inharmonic partials, the high ones dying first.
Tone bell(double hz, double decay) {
    return [=](double t) {
        double v = std::sin(2 * Pi * hz * t) * std::exp(-t / decay) +
                   0.35 * std::sin(2 * Pi * 2.0 * hz * t) * std::exp(-t / (decay * 0.6)) +
                   0.12 * std::sin(2 * Pi * 3.01 * hz * t) * std::exp(-t / (decay * 0.4)) +
                   0.08 * std::sin(2 * Pi * 4.2 * hz * t) * std::exp(-t / (decay * 0.25));
        return v * attack(t, 0.002);
    };
}

// A wooden bar: a round fundamental and a bright partial near four times it that fades fast.
Tone marimba(double hz, double decay) {
    return [=](double t) {
        double v = std::sin(2 * Pi * hz * t) * std::exp(-t / decay) +
                   0.3 * std::sin(2 * Pi * 3.93 * hz * t) * std::exp(-t / (decay * 0.25));
        return v * attack(t, 0.0015);
    };
}

// The tinkle of a music box: the melody's voice.
Tone musicBox(double hz) {
    return [=](double t) {
        double v = std::sin(2 * Pi * hz * t) + 0.28 * std::sin(2 * Pi * 2 * hz * t) * std::exp(-t / 0.25) +
                   0.08 * std::sin(2 * Pi * 3 * hz * t) * std::exp(-t / 0.1);
        return v * attack(t, 0.003) * std::exp(-t / 0.7);
    };
}

// A soft round bass that is let go after `held` seconds.
Tone bass(double hz, double held) {
    return [=](double t) {
        double v = std::sin(2 * Pi * hz * t) + 0.15 * std::sin(2 * Pi * 2 * hz * t);
        double release = t < held ? 1.0 : std::exp(-(t - held) / 0.05);
        return v * attack(t, 0.02) * std::exp(-t / 1.2) * release;
    };
}

// Noise from a fixed seed, so that every run makes the same files.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 2463534242u;
};

// A brush of a shaker: bright noise (each value minus the one before) in a short burst.
Tone shaker(Noise& noise) {
    double last = 0;
    return [&noise, last](double t) mutable {
        double n = noise.next();
        double v = n - last;
        last = n;
        return v * attack(t, 0.004) * std::exp(-t / 0.018);
    };
}

void normalise(Buffer& sound, double peak) {
    float largest = 0;
    for (float v : sound) largest = std::max(largest, std::abs(v));
    if (largest == 0) return;
    for (float& v : sound) v = static_cast<float>(v * peak / largest);
}

// Brings an effect's tail to rest, so that its end does not click.
void fadeOut(Buffer& sound, double seconds) {
    const auto count = std::min(sound.size(), static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < count; ++i) {
        sound[sound.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / count);
    }
}

Buffer effect(double seconds) { return Buffer(static_cast<std::size_t>(seconds * Rate), 0.0f); }

// Effects peak at 0.7, or lower for one that holds its loudness longer, so that all sound alike.
Buffer finished(Buffer sound, double peak = 0.7) {
    normalise(sound, peak);
    fadeOut(sound, 0.03);
    return sound;
}

// Thirty seconds at 96 beats a minute: twelve bars of a music-box tune over a plucked
// arpeggio, a round bass and a soft shaker, ending on the dominant so that it leads back in.
Buffer homeMusic() {
    constexpr double Beat = 60.0 / 96;
    constexpr int Bars = 12;
    Buffer out(static_cast<std::size_t>(std::lround(Bars * 4 * Beat * Rate)), 0.0f);

    struct Note {
        double beats;
        int pitch;  // MIDI; 0 is a rest
    };
    const std::vector<std::vector<Note>> melody = {
        {{0.5, 67}, {0.5, 72}, {1, 76}, {0.5, 74}, {0.5, 72}, {1, 76}},
        {{1, 72}, {1, 69}, {0.5, 72}, {0.5, 76}, {1, 81}},
        {{1, 77}, {0.5, 76}, {0.5, 74}, {1, 69}, {1, 74}},
        {{0.5, 71}, {0.5, 74}, {1, 79}, {0.5, 77}, {0.5, 76}, {1, 74}},
        {{0.5, 76}, {0.5, 79}, {1, 76}, {1, 72}, {1, 67}},
        {{0.5, 69}, {0.5, 72}, {1, 76}, {1, 81}, {1, 79}},
        {{1, 77}, {0.5, 76}, {0.5, 74}, {1, 72}, {1, 69}},
        {{1, 67}, {0.5, 71}, {0.5, 74}, {2, 79}},
        {{1, 81}, {0.5, 79}, {0.5, 77}, {1, 76}, {1, 72}},
        {{1, 74}, {0.5, 76}, {0.5, 77}, {1, 79}, {1, 74}},
        {{1, 76}, {1, 71}, {1, 72}, {1, 76}},
        {{1, 77}, {0.5, 76}, {0.5, 74}, {1, 71}, {1, 74}},
    };
    // Two chords a bar, as root-position triads from their root (MIDI, around C3).
    const std::vector<std::pair<int, int>> chords = {
        {48, 48}, {45, 45}, {50, 50}, {43, 43}, {48, 48}, {45, 45},
        {41, 41}, {43, 43}, {41, 41}, {43, 43}, {52, 45}, {50, 43},
    };
    auto isMinor = [](int root) { return root % 12 == 9 || root % 12 == 2 || root % 12 == 4; };

    Buffer lead(out.size(), 0.0f);
    for (int bar = 0; bar < Bars; ++bar) {
        double at = bar * 4 * Beat;
        for (const Note& note : melody[static_cast<std::size_t>(bar)]) {
            if (note.pitch) add(lead, at, 4.0, 0.30, musicBox(midiHz(note.pitch)), true);
            at += note.beats * Beat;
        }
    }
    // A dotted-eighth echo of the tune, wrapped round like everything else.
    const auto delay = static_cast<std::size_t>(std::lround(0.75 * Beat * Rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double v = lead[i];
        double gain = 1;
        for (int k = 1; k <= 5; ++k) {
            gain *= 0.28;
            v += gain * lead[(i + out.size() * k - delay * k) % out.size()];
        }
        out[i] += static_cast<float>(v);
    }

    Noise noise;
    for (int bar = 0; bar < Bars; ++bar) {
        for (int half = 0; half < 2; ++half) {
            int root = half == 0 ? chords[static_cast<std::size_t>(bar)].first
                                 : chords[static_cast<std::size_t>(bar)].second;
            const int triad[] = {root + 12, root + 12 + (isMinor(root) ? 3 : 4), root + 19};
            double at = (bar * 4 + half * 2) * Beat;
            add(out, at, 2.5, 0.22, bass(midiHz(root - 12), 1.8 * Beat), true);
            const int pattern[] = {0, 1, 2, 1};
            for (int step = 0; step < 4; ++step) {
                add(out, at + step * 0.5 * Beat, 1.5, 0.10, marimba(midiHz(triad[pattern[step]]), 0.28),
                    true);
                add(out, at + (step * 0.5 + 0.25) * Beat, 0.15, 0.05, shaker(noise), true);
            }
        }
    }
    normalise(out, 0.55);
    return out;
}

Buffer selectArtist() {
    Buffer out = effect(0.55);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) add(out, i * 0.07, 0.55, i == 3 ? 1.0 : 0.7, bell(midiHz(notes[i]), 0.16));
    return finished(out);
}

Buffer popup() {
    Buffer out = effect(0.25);
    double phase = 0;
    add(out, 0, 0.25, 1, [&phase](double t) {
        double hz = 350 * (1 + 2.2 * (1 - std::exp(-t / 0.03)));
        phase += 2 * Pi * hz / Rate;
        return (std::sin(phase) + 0.2 * std::sin(2 * phase)) * attack(t, 0.001) * std::exp(-t / 0.06);
    });
    return finished(out);
}

// The five tools sound as one family: the same wooden bar on five notes of a pentatonic scale.
Buffer tool(int index) {
    const int notes[] = {72, 74, 76, 79, 81};
    Buffer out = effect(0.3);
    add(out, 0, 0.3, 1, marimba(midiHz(notes[index]), 0.09));
    Noise noise;
    add(out, 0, 0.004, 0.15, [&noise](double t) { return noise.next() * (1 - t / 0.004); });
    return finished(out);
}

// A light pip a little above the tools, bending upwards: something was picked.
Buffer subsetTool() {
    Buffer out = effect(0.15);
    double phase = 0;
    const double hz = midiHz(86);
    add(out, 0, 0.15, 1, [&phase, hz](double t) {
        phase += 2 * Pi * hz * (1 + 0.06 * (1 - std::exp(-t / 0.02))) / Rate;
        return (std::sin(phase) + 0.2 * std::sin(3.93 * phase) * std::exp(-t / 0.01)) * attack(t, 0.001) *
               std::exp(-t / 0.04);
    });
    return finished(out);
}

// A wobbly slide downwards with a breath of air behind it: gone.
Buffer deleteSound() {
    Buffer out = effect(0.42);
    double phase = 0;
    add(out, 0, 0.42, 1, [&phase](double t) {
        double hz =
            900 * std::pow(180.0 / 900, std::min(t / 0.35, 1.0)) * (1 + 0.03 * std::sin(2 * Pi * 18 * t));
        phase += 2 * Pi * hz / Rate;
        double tail = t < 0.32 ? 1 : std::exp(-(t - 0.32) / 0.03);
        return (std::sin(phase) + 0.3 * std::sin(3 * phase)) * attack(t, 0.002) * std::exp(-t / 0.2) * tail;
    });
    Noise noise;
    double low = 0;
    add(out, 0, 0.4, 0.5, [&noise, &low](double t) {
        low += 0.08 * (noise.next() - low);
        return low * std::sin(Pi * t / 0.4);
    });
    return finished(out, 0.55);
}

// A shutter: the blade's sharp click with a metal ping and a small thump, then the second blade.
Buffer camera() {
    Buffer out = effect(0.25);
    Noise noise;
    auto click = [&noise](double hz, double thump) -> Tone {
        return [&noise, hz, thump](double t) {
            return noise.next() * std::exp(-t / 0.004) +
                   0.5 * std::sin(2 * Pi * hz * t) * std::exp(-t / 0.008) +
                   0.6 * std::sin(2 * Pi * thump * t) * std::exp(-t / 0.025);
        };
    };
    add(out, 0, 0.12, 1, click(2200, 120));
    add(out, 0.11, 0.14, 0.8, click(1900, 100));
    return finished(out);
}

// Two bells going up, with a little shimmer: kept safe.
Buffer saveCanvas() {
    Buffer out = effect(0.58);
    add(out, 0, 0.58, 0.8, bell(midiHz(79), 0.22));
    add(out, 0.12, 0.46, 1, bell(midiHz(84), 0.25));
    add(out, 0.12, 0.46, 0.15, bell(midiHz(91), 0.12));
    return finished(out);
}

// A drop of paint landing: a round tone whose pitch leaps up as the drop's skin rings, dying in a
// few tens of milliseconds, over a soft wet thud. Small drops ring high and short, big ones low.
Buffer drop(double lowHz, double highHz, double ring, double thud, double seconds) {
    Buffer out = effect(seconds);
    double phase = 0;
    add(out, 0, seconds, 1, [&phase, lowHz, highHz, ring](double t) {
        double hz = lowHz + (highHz - lowHz) * (1 - std::exp(-t / 0.012));
        phase += 2 * Pi * hz / Rate;
        return std::sin(phase) * attack(t, 0.003) * std::exp(-t / ring);
    });
    // The thud is dark noise with a soft onset: a drop lands, it does not click.
    Noise noise;
    double low = 0;
    add(out, 0, 0.05, thud, [&noise, &low](double t) {
        low += 0.08 * (noise.next() - low);
        return low * attack(t, 0.003) * std::exp(-t / 0.012);
    });
    return finished(out, 0.5);
}

Buffer plic() { return drop(1100, 1700, 0.022, 1.2, 0.12); }
Buffer plac() { return drop(700, 1100, 0.035, 1.6, 0.15); }
Buffer plof() { return drop(300, 520, 0.06, 2.2, 0.2); }

// Noise smoothed by a resonant filter that runs round the buffer: the filter's state at the end
// carries on into the beginning, so the loop has no seam. `hz` is the band's centre.
Buffer circularBand(double seconds, double hz, double width, Noise& noise) {
    Buffer raw(static_cast<std::size_t>(seconds * Rate));
    for (float& v : raw) v = static_cast<float>(noise.next());
    const double r = std::exp(-Pi * width / Rate);
    const double a1 = -2 * r * std::cos(2 * Pi * hz / Rate);
    const double a2 = r * r;
    Buffer out(raw.size());
    double y1 = 0, y2 = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            double y = (1 - r) * raw[i] - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = y;
            out[i] = static_cast<float>(y);
        }
    }
    return out;
}

// Multiplies the loop by a swell of `cycles` whole periods over its length, so it wraps smoothly.
void swell(Buffer& sound, int cycles, double depth) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        double phase = 2 * Pi * cycles * static_cast<double>(i) / sound.size();
        sound[i] *= static_cast<float>(1 - depth * (0.5 + 0.5 * std::cos(phase)));
    }
}

// The paint running off the finger: a soft, wet murmur in the low middle, slowly gurgling.
Buffer dripLoop() {
    Noise noise;
    Buffer out = circularBand(2.0, 520, 160, noise);
    Buffer gurgle = circularBand(2.0, 950, 90, noise);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.5f * gurgle[i];
    swell(out, 6, 0.45);
    normalise(out, 0.32);
    return out;
}

// A soft brush on paper: breathy noise a little brighter than the drip, stroking to and fro.
Buffer brushLoop() {
    Noise noise;
    Buffer out = circularBand(2.0, 1300, 900, noise);
    Buffer body = circularBand(2.0, 420, 300, noise);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.6f * body[i];
    swell(out, 5, 0.6);
    normalise(out, 0.3);
    return out;
}

// A flower popping out of the ground: a round cork pop, falling quickly, with a small click.
Buffer plant() {
    Buffer out = effect(0.2);
    double phase = 0;
    add(out, 0, 0.2, 1, [&phase](double t) {
        double hz = 260 + 640 * std::exp(-t / 0.025);
        phase += 2 * Pi * hz / Rate;
        return (std::sin(phase) + 0.15 * std::sin(2 * phase)) * attack(t, 0.0015) * std::exp(-t / 0.05);
    });
    Noise noise;
    add(out, 0, 0.003, 0.2, [&noise](double t) { return noise.next() * (1 - t / 0.003); });
    return finished(out, 0.6);
}

// The head's scale over a held finger, as the flower layer grows it: from 1 to 2 in 1 s, down to
// 0.5 in 1.5 s, up to 2 in 1.5 s, and so on. The tone follows it, an octave from smallest to
// largest; the loop is the last two stretches, played again from 1 s on.
double growthScale(double t) {
    if (t < 1) return 1 + t;
    double cycle = std::fmod(t - 1, 3.0);
    return cycle < 1.5 ? 2 - cycle : 0.5 + (cycle - 1.5);
}

Buffer grow() {
    constexpr double Seconds = 4.0;
    constexpr double LoopFrom = 1.0;
    // The loop must hold whole periods of the tone so that its end meets its beginning: the
    // base pitch is nudged until it does.
    auto hzAt = [](double base, double t) { return base * std::sqrt(growthScale(t) / 2); };
    double cycles = 0;
    for (int i = static_cast<int>(LoopFrom * Rate); i < static_cast<int>(Seconds * Rate); ++i)
        cycles += hzAt(1, static_cast<double>(i) / Rate) / Rate;
    const double base = std::round(midiHz(72) * cycles) / cycles;
    Buffer out(static_cast<std::size_t>(Seconds * Rate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
        out[i] = static_cast<float>(v * attack(t, 0.01));
        phase += 2 * Pi * hzAt(base, t) / Rate;
    }
    normalise(out, 0.3);
    return out;
}

// A step back: the tools' wooden bar on two notes going down.
Buffer stepBack() {
    Buffer out = effect(0.32);
    add(out, 0, 0.32, 1, marimba(midiHz(79), 0.07));
    add(out, 0.09, 0.23, 0.9, marimba(midiHz(72), 0.08));
    return finished(out, 0.6);
}

// A step forward: the same bar on the same two notes, going up.
Buffer stepForward() {
    Buffer out = effect(0.32);
    add(out, 0, 0.32, 1, marimba(midiHz(72), 0.07));
    add(out, 0.09, 0.23, 0.9, marimba(midiHz(79), 0.08));
    return finished(out, 0.6);
}

// A fresh sheet: a light strike, a breath of air sweeping up, and a bell above it.
Buffer newPicture() {
    Buffer out = effect(0.5);
    add(out, 0, 0.2, 0.7, marimba(midiHz(79), 0.05));
    Noise noise;
    double low = 0;
    add(out, 0, 0.22, 0.9, [&noise, &low](double t) {
        low += (0.03 + 0.12 * t / 0.22) * (noise.next() - low);
        return low * std::sin(Pi * t / 0.22);
    });
    add(out, 0.15, 0.35, 0.8, bell(midiHz(84), 0.12));
    return finished(out, 0.6);
}

// The camera turning round: two soft clicks of a dial.
Buffer cameraSwitch() {
    Buffer out = effect(0.16);
    auto tick = [](double hz) -> Tone {
        return
            [hz](double t) { return std::sin(2 * Pi * hz * t) * attack(t, 0.0008) * std::exp(-t / 0.012); };
    };
    add(out, 0, 0.08, 1, tick(1500));
    add(out, 0.07, 0.08, 0.8, tick(1150));
    return finished(out, 0.6);
}

// Going home: three notes of the tools' family settling on the home note.
Buffer home() {
    Buffer out = effect(0.45);
    add(out, 0, 0.45, 0.8, marimba(midiHz(79), 0.08));
    add(out, 0.08, 0.37, 0.8, marimba(midiHz(76), 0.08));
    add(out, 0.16, 0.29, 1, marimba(midiHz(72), 0.11));
    return finished(out, 0.6);
}

// Closing a page: a short soft pip that drops.
Buffer closeSound() {
    Buffer out = effect(0.16);
    double phase = 0;
    add(out, 0, 0.16, 1, [&phase](double t) {
        double hz = 700 * std::pow(0.6, std::min(t / 0.06, 1.0));
        phase += 2 * Pi * hz / Rate;
        return (std::sin(phase) + 0.15 * std::sin(2 * phase)) * attack(t, 0.001) * std::exp(-t / 0.035);
    });
    return finished(out, 0.6);
}

// The gallery opening: three notes going up with a flutter of pages behind them.
Buffer galleryOpen() {
    Buffer out = effect(0.5);
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) add(out, i * 0.07, 0.5 - i * 0.07, 0.8, marimba(midiHz(notes[i]), 0.1));
    Noise noise;
    double low = 0;
    add(out, 0, 0.3, 0.3, [&noise, &low](double t) {
        low += 0.12 * (noise.next() - low);
        return low * (0.5 + 0.5 * std::sin(2 * Pi * 22 * t)) * std::sin(Pi * t / 0.3);
    });
    return finished(out, 0.6);
}

// A picture tapped: one light bell.
Buffer pictureTap() {
    Buffer out = effect(0.28);
    add(out, 0, 0.28, 1, bell(midiHz(86), 0.07));
    return finished(out, 0.55);
}

// The intro ends: a soft bright chord, the notes a moment apart.
Buffer introEnd() {
    Buffer out = effect(0.58);
    const int notes[] = {72, 79, 84, 88};
    for (int i = 0; i < 4; ++i) add(out, i * 0.03, 0.58 - i * 0.03, 0.7, bell(midiHz(notes[i]), 0.2));
    return finished(out, 0.65);
}

bool write(const std::string& path, const Buffer& sound, double quality) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    auto frames = static_cast<sf_count_t>(sound.size());
    bool ok = sf_writef_float(file, sound.data(), frames) == frames;
    sf_close(file);
    std::printf("%s: %.3f s\n", path.c_str(), static_cast<double>(sound.size()) / Rate);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = write(dir + "/home_music.ogg", homeMusic(), 0.3);
    ok = write(dir + "/select_artist.ogg", selectArtist(), 0.5) && ok;
    ok = write(dir + "/popup.ogg", popup(), 0.5) && ok;
    for (int i = 0; i < 5; ++i) {
        ok = write(dir + "/tool0" + std::to_string(i + 1) + ".ogg", tool(i), 0.5) && ok;
    }
    ok = write(dir + "/subset_tool.ogg", subsetTool(), 0.5) && ok;
    ok = write(dir + "/delete.ogg", deleteSound(), 0.5) && ok;
    ok = write(dir + "/camera.ogg", camera(), 0.5) && ok;
    ok = write(dir + "/save_canvas.ogg", saveCanvas(), 0.5) && ok;
    ok = write(dir + "/drop_plic.ogg", plic(), 0.5) && ok;
    ok = write(dir + "/drop_plac.ogg", plac(), 0.5) && ok;
    ok = write(dir + "/drop_plof.ogg", plof(), 0.5) && ok;
    ok = write(dir + "/drip_loop.ogg", dripLoop(), 0.4) && ok;
    ok = write(dir + "/brush_loop.ogg", brushLoop(), 0.4) && ok;
    ok = write(dir + "/plant.ogg", plant(), 0.5) && ok;
    ok = write(dir + "/grow.ogg", grow(), 0.6) && ok;
    ok = write(dir + "/step_back.ogg", stepBack(), 0.5) && ok;
    ok = write(dir + "/step_forward.ogg", stepForward(), 0.5) && ok;
    ok = write(dir + "/new_picture.ogg", newPicture(), 0.5) && ok;
    ok = write(dir + "/camera_switch.ogg", cameraSwitch(), 0.5) && ok;
    ok = write(dir + "/home.ogg", home(), 0.5) && ok;
    ok = write(dir + "/close.ogg", closeSound(), 0.5) && ok;
    ok = write(dir + "/gallery_open.ogg", galleryOpen(), 0.5) && ok;
    ok = write(dir + "/picture_tap.ogg", pictureTap(), 0.5) && ok;
    ok = write(dir + "/intro_end.ogg", introEnd(), 0.5) && ok;
    return ok ? 0 : 1;
}

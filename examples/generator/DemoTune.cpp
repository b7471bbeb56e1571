/*
 * Synthesizes mono samples for a sequence of effects, walking entry, frame and sample in turn. The
 * entry and note number pick the pitch, the frame's mean lamp value sets the loudness, and a
 * decaying 55 Hz tone marks where each entry starts.
 */
#include "DemoTune.h"

#include <cmath>

namespace {

constexpr int FramesPerNote = 4;
constexpr double FrameSeconds = 0.1;

// A major pentatonic scale on A: no two notes of it clash, whatever the phrase.
constexpr double Scale[] = {220.0, 247.5, 277.2, 330.0, 370.8};

double brightness(const Effect& effect, int frame) {
    int sum = 0;
    for (int c = 1; c <= effect.ChannelCount(); ++c) {
        sum += effect.value(c, frame);
    }
    return double(sum) / (Effect::MaxValue * effect.ChannelCount());
}

} // namespace

QList<int16_t> demoTune(const std::vector<const Effect*>& track, int sampleRate) {
    QList<int16_t> samples;
    const int perFrame = int(sampleRate * FrameSeconds);
    for (size_t entry = 0; entry < track.size(); ++entry) {
        const Effect& effect = *track[entry];
        for (int frame = 1; frame <= effect.FrameCount(); ++frame) {
            const int note = (frame - 1) / FramesPerNote;
            // Steps of 3 visit all five tones before repeating: entry 0 plays 0, 3, 1, 4, 2 and
            // entry 1 starts on 2. The last four of every eight notes sound an octave higher.
            const double pitch = Scale[(entry * 2 + note * 3) % 5] * (note % 8 < 4 ? 1.0 : 2.0);
            const double level = 0.25 + 0.75 * brightness(effect, frame);
            for (int i = 0; i < perFrame; ++i) {
                // Time since the note began, and since the effect began for the beat.
                const double t =
                    (((frame - 1) % FramesPerNote) * perFrame + i) / double(sampleRate);
                const double sinceStart = ((frame - 1) * perFrame + i) / double(sampleRate);
                const double tone =
                    std::sin(2 * M_PI * pitch * t) + 0.3 * std::sin(4 * M_PI * pitch * t);
                // The 5 ms rise starts each note from silence, so it doesn't click.
                const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 6.0);
                const double beat =
                    std::sin(2 * M_PI * 55.0 * sinceStart) * std::exp(-sinceStart * 8.0);
                const double v = 0.55 * level * envelope * tone + 0.4 * beat;
                // Tone and beat are bounded by 0.55 * 1.3 + 0.4 = 1.115, which unclamped could
                // overflow int16_t.
                samples << int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
            }
        }
    }
    return samples;
}

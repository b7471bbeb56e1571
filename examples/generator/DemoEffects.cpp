#include "DemoEffects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t On = 15;

struct Shape {
    uint8_t type;
    int channels;
    bool dimmable;

    explicit Shape(uint8_t t) : type(t) {
        const Effect probe(t, 0);
        channels = probe.ChannelCount();
        dimmable = probe.IsController();
    }
    // Brightness 0..1 as a value the device can show.
    uint8_t level(double brightness) const {
        brightness = std::clamp(brightness, 0.0, 1.0);
        if (!dimmable) {
            return brightness >= 0.5 ? On : 0;
        }
        return static_cast<uint8_t>(std::lround(brightness * On));
    }
};

// The length of a cycle of `cycle` frames played over and over for about 12 seconds.
int repeatedFrames(int cycle) {
    return cycle * std::max(1, (120 + cycle - 1) / cycle);
}

template <typename F> Effect build(const Shape& s, int frames, F valueAt) {
    Effect e(s.type, static_cast<int16_t>(frames));
    for (int f = 1; f <= frames; ++f) {
        for (int c = 1; c <= s.channels; ++c) {
            e.setValue(c, f, valueAt(c, f));
        }
    }
    return e;
}

// Two laps of one lamp out to the last and back, repeated: `lumivor pattern FILE chase --return`.
int runningLightFrames(const Shape& s) {
    return repeatedFrames(4 * (s.channels - 1));
}

// The string fills up lamp by lamp, holds, then empties from the far end.
Effect fillAndEmpty(const Shape& s) {
    const int n = s.channels;
    return build(s, 2 * n + 6, [&](int c, int f) -> uint8_t {
        if (f <= n) {
            return c <= f ? On : 0;
        }
        if (f <= n + 6) {
            return On;
        }
        return c <= 2 * n + 6 - f ? On : 0;
    });
}

// Everything fades up and back down; on/off lamps blink faster and faster instead.
Effect fadeInOut(const Shape& s) {
    if (s.dimmable) {
        return build(s, 32, [&](int, int f) -> uint8_t {
            return static_cast<uint8_t>(f <= 16 ? f - 1 : 32 - f);
        });
    }
    return build(s, 30, [&](int, int f) -> uint8_t {
        const int period = f <= 10 ? 5 : (f <= 20 ? 3 : 2);
        return f % period == 0 ? On : 0;
    });
}

// A soft wave rolls across the channels.
Effect wave(const Shape& s) {
    const int frames = 40;
    return build(s, frames, [&](int c, int f) -> uint8_t {
        const double phase = 2 * M_PI * (double(f) / 20.0 - double(c) / s.channels);
        return s.level(0.5 + 0.5 * std::sin(phase));
    });
}

// Neighbouring lamps alternate, in pairs on the wide strings.
Effect alternating(const Shape& s) {
    return build(s, 20, [&](int c, int f) -> uint8_t {
        const int group = s.channels > 8 ? (c - 1) / 2 : c - 1;
        return ((group + (f - 1) / 4) % 2) == 0 ? On : 0;
    });
}

// Lamps twinkle at scattered places (a fixed pattern, so the file never changes).
Effect sparkle(const Shape& s) {
    uint32_t seed = 0x1234567u;
    Effect e = build(s, 120, [&](int, int) -> uint8_t {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = (seed >> 16) & 0x7FFF;
        return r % 7 == 0 ? (s.dimmable ? static_cast<uint8_t>(8 + r % 8) : On) : 0;
    });
    return e;
}

// Plays a cycle over and over until the effect lasts about 12 seconds, as a user would paste it.
Effect repeated(const Effect& cycle) {
    const int frames = repeatedFrames(cycle.FrameCount());
    Effect e(cycle.EffectType(), static_cast<int16_t>(frames));
    for (int f = 1; f <= frames; ++f) {
        for (int c = 1; c <= Effect::Channels; ++c) {
            e.setValue(c, f, cycle.value(c, (f - 1) % cycle.FrameCount() + 1));
        }
    }
    return e;
}

} // namespace

std::vector<NamedEffect> demoEffects(uint8_t type) {
    const Shape s(type);
    return {
        {QStringLiteral("running-light.eff"),
         Effect(type, static_cast<int16_t>(runningLightFrames(s)))},
        {QStringLiteral("fill-and-empty.eff"), repeated(fillAndEmpty(s))},
        {QStringLiteral("fade-in-out.eff"), repeated(fadeInOut(s))},
        // All lamps flash together for 12 frames, then odd and even strings take turns for 12:
        // `lumivor pattern FILE strobe` and `strobe --alternate` on each half.
        {QStringLiteral("strobe.eff"), Effect(type, static_cast<int16_t>(repeatedFrames(24)))},
        {QStringLiteral("wave.eff"), repeated(wave(s))},
        {QStringLiteral("alternating.eff"), repeated(alternating(s))},
        {QStringLiteral("sparkle.eff"), sparkle(s)},
    };
}

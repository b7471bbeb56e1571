#include "Transforms.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int MaxPercent = 400;
constexpr int MaxDelay = 1000;

struct Entry {
    const char* name;
    const char* word;
};
// Indexed by the enum's value, so the rows must stay in the order of Transform; a row out of place
// would give an operation another one's name and word.
const std::array<Entry, 9> Entries = {{
    {"Обратить во времени", "reverse"},
    {"Отразить каналы", "mirror"},
    {"Сдвинуть каналы вниз", "shift-down"},
    {"Сдвинуть каналы вверх", "shift-up"},
    {"Сдвинуть вправо", "shift-right"},
    {"Сдвинуть влево", "shift-left"},
    {"Инвертировать", "invert"},
    {"Яркость", "brightness"},
    {"Каскад", "cascade"},
}};

// Channel c's run of the block, as a copy.
std::vector<uint8_t> runOf(const Effect& e, const FrameBlock& b, int c) {
    const std::span<const uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
    return {run.begin(), run.end()};
}

// `values` must be as long as the block has frames: the copy goes by its length alone.
void putRun(Effect& e, const FrameBlock& b, int c, const std::vector<uint8_t>& values) {
    std::copy(values.begin(), values.end(), e.run(c, b.firstFrame, b.lastFrame).begin());
}

// Rotating the channels by one moves one run aside and every other run one channel along.
void rotateChannels(Effect& e, const FrameBlock& b, bool down) {
    if (down) {
        // The loop overwrites the last channel first, so its run is kept aside. Going from the end
        // down, channel c - 1 still has its old values when it is read: runs A, B, C become C, A,
        // B.
        const std::vector<uint8_t> last = runOf(e, b, b.lastChannel);
        for (int c = b.lastChannel; c > b.firstChannel; --c) {
            putRun(e, b, c, runOf(e, b, c - 1));
        }
        putRun(e, b, b.firstChannel, last);
    } else {
        const std::vector<uint8_t> first = runOf(e, b, b.firstChannel);
        for (int c = b.firstChannel; c < b.lastChannel; ++c) {
            putRun(e, b, c, runOf(e, b, c + 1));
        }
        putRun(e, b, b.lastChannel, first);
    }
}

// Every value of the block through a table of the sixteen values; a value above 15, which no
// file of ours holds, is taken as 15.
template <typename F> void mapValues(Effect& e, const FrameBlock& b, F f) {
    // 256 entries, so that any byte can be an index without a check. `f` itself sees 0..15, which
    // keeps 15 - v from wrapping below 0.
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        table[static_cast<size_t>(v)] = f(static_cast<uint8_t>(std::min(v, 15)));
    }
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        for (uint8_t& v : e.run(c, b.firstFrame, b.lastFrame)) {
            v = table[v];
        }
    }
}

void cascade(Effect& e, const FrameBlock& b, int delay) {
    const std::vector<uint8_t> source = runOf(e, b, b.firstChannel);
    const auto frames = static_cast<long long>(source.size());
    for (int c = b.firstChannel + 1; c <= b.lastChannel; ++c) {
        // With a delay of 2 the second channel runs 2 frames behind the first and the third 4.
        // Frames before the shift become 0, and a shift as long as the block leaves the channel
        // dark.
        const long long shift = static_cast<long long>(c - b.firstChannel) * delay;
        std::span<uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
        for (long long j = 0; j < frames; ++j) {
            run[static_cast<size_t>(j)] = j >= shift ? source[static_cast<size_t>(j - shift)] : 0;
        }
    }
}

} // namespace

QString transformName(Transform t) {
    return QString::fromUtf8(Entries[static_cast<size_t>(t)].name);
}

QString transformWord(Transform t) {
    return QString::fromLatin1(Entries[static_cast<size_t>(t)].word);
}

bool transformTakesAmount(Transform t) {
    return t == Transform::Brightness || t == Transform::Cascade;
}

QString transformProblem(Transform t, int amount, bool graded) {
    if (t == Transform::Brightness) {
        if (!graded) {
            return QStringLiteral("Яркость меняется только у эффектов с 16 градациями");
        }
        if (amount < 0 || amount > MaxPercent) {
            return QStringLiteral("Яркость: допустимо от 0 до %1 %").arg(MaxPercent);
        }
    }
    if (t == Transform::Cascade && (amount < 1 || amount > MaxDelay)) {
        return QStringLiteral("Задержка каскада: допустимо от 1 до %1 кадров").arg(MaxDelay);
    }
    return {};
}

void applyTransform(Effect& e, const FrameBlock& b, Transform t, int amount) {
    // The frame rotations step one place from an end of the run and so need at least one frame.
    if (b.empty()) {
        return;
    }
    switch (t) {
    case Transform::Reverse:
        for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
            std::span<uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
            std::reverse(run.begin(), run.end());
        }
        break;
    case Transform::Mirror:
        // Swapping pairs from both ends needs no copy: of channels 1..5, 1 trades with 5, 2 with
        // 4, and 3 stays.
        for (int c = b.firstChannel, d = b.lastChannel; c < d; ++c, --d) {
            std::span<uint8_t> top = e.run(c, b.firstFrame, b.lastFrame);
            std::swap_ranges(top.begin(), top.end(), e.run(d, b.firstFrame, b.lastFrame).begin());
        }
        break;
    case Transform::ShiftDown:
    case Transform::ShiftUp:
        rotateChannels(e, b, t == Transform::ShiftDown);
        break;
    case Transform::ShiftRight:
    case Transform::ShiftLeft:
        for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
            std::span<uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
            if (t == Transform::ShiftRight) {
                // std::rotate brings its middle argument to the front: 1 2 3 4 becomes 4 1 2 3
                // here and 2 3 4 1 in the other branch.
                std::rotate(run.begin(), run.end() - 1, run.end());
            } else {
                std::rotate(run.begin(), run.begin() + 1, run.end());
            }
        }
        break;
    case Transform::Invert:
        if (e.IsController()) {
            mapValues(e, b, [](uint8_t v) { return uint8_t(Effect::MaxValue - v); });
        } else {
            mapValues(e, b, [](uint8_t v) { return v == 0 ? Effect::MaxValue : uint8_t(0); });
        }
        break;
    case Transform::Brightness:
        mapValues(e, b, [amount](uint8_t v) {
            // Adding 50 rounds to the nearest: 7 at 50 % gives 400 / 100 = 4. Detail is lost on
            // the way, as 4 at 200 % then gives 8, not 7.
            return static_cast<uint8_t>(std::min(15, (v * amount + 50) / 100));
        });
        break;
    case Transform::Cascade:
        cascade(e, b, amount);
        break;
    }
}

void resampleFrames(Effect& e, int frames) {
    const int old = e.FrameCount();
    if (old == 0) {
        // An effect of no frames has nothing to stretch: the new frames are dark.
        e.resize(static_cast<int16_t>(frames));
        return;
    }
    resampleFrames(e, 1, old, frames);
}

void resampleFrames(Effect& e, int first, int last, int frames) {
    const int old = last - first + 1;
    if (frames == old || old < 1 || frames < 1) {
        return;
    }
    const int count = e.FrameCount();
    const int after = count - old + frames;
    const Effect before = std::move(e);
    e = Effect(before.EffectType(), static_cast<int16_t>(after));
    // The same old frame for every channel: worked out once.
    std::vector<int> from(static_cast<size_t>(frames));
    for (int j = 0; j < frames; ++j) {
        from[static_cast<size_t>(j)] =
            first - 1 + static_cast<int>(static_cast<long long>(j) * old / frames);
    }
    for (int c = 1; c <= Effect::Channels; ++c) {
        const std::span<const uint8_t> source = before.run(c, 1, count);
        std::span<uint8_t> run = e.run(c, 1, after);
        std::copy_n(source.begin(), first - 1, run.begin());
        for (size_t j = 0; j < from.size(); ++j) {
            run[static_cast<size_t>(first - 1) + j] = source[static_cast<size_t>(from[j])];
        }
        std::copy(source.begin() + last, source.end(), run.begin() + (first - 1 + frames));
    }
}

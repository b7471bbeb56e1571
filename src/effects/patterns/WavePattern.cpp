#include "WavePattern.h"

#include <cstdlib>
#include <vector>

namespace {

const PatternField Length{.key = "length",
                          .flag = "length",
                          .label = "Длина волны, ламп:",
                          .what = "Длина волны",
                          .low = 1,
                          .high = 64,
                          .zeroText = "все лампы"};
const PatternField Period{.key = "period",
                          .flag = "period",
                          .label = "Период, кадров:",
                          .what = "Период",
                          .low = 2,
                          .high = 1000};

// The level at each u = 0..TP-1 of the period. On/off lamps follow the full wave and are lit on
// its upper half.
std::vector<uint8_t> waveLevels(long long tp, bool graded, int level) {
    std::vector<uint8_t> levels(static_cast<size_t>(tp));
    const long long full = graded ? level : Effect::MaxValue;
    for (long long u = 0; u < tp; ++u) {
        const long long d = std::llabs(2 * u - tp);
        const auto v = static_cast<uint8_t>(full - (2 * full * d + tp) / (2 * tp));
        levels[static_cast<size_t>(u)] = graded ? v : (v >= 8 ? Effect::MaxValue : 0);
    }
    return levels;
}

} // namespace

std::span<const KindField<WavePattern>> WavePattern::fields() {
    static const KindField<WavePattern> Fields[] = {
        {Length, &WavePattern::length},
        {Period, &WavePattern::period},
    };
    return Fields;
}

PatternProblem WavePattern::check(int) const {
    if (length != 0 && !insideRange(Length, length)) {
        return outsideRange(Length);
    }
    return firstOutside({{Period, period}});
}

void WavePattern::write(const PatternTarget& t) const {
    const long long waveLength = length == 0 ? t.lamps() : length;
    const std::vector<uint8_t> levels = waveLevels(period * waveLength, t.graded, t.level);
    const auto tp = static_cast<long long>(levels.size());
    // u = (j P - i T) mod TP grows by P each frame.
    t.eachLamp([&](int i, std::span<uint8_t> run) {
        long long u = floorMod(-static_cast<long long>(i) * period, tp);
        for (uint8_t& v : run) {
            v = levels[static_cast<size_t>(u)];
            u += waveLength;
            if (u >= tp) {
                u -= tp;
            }
        }
    });
}

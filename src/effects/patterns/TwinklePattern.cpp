#include "TwinklePattern.h"

#include <random>
#include <vector>

namespace {

const PatternField Density{.key = "density",
                           .flag = "density",
                           .label = "Плотность, %:",
                           .what = "Плотность",
                           .low = 1,
                           .high = 100};
const PatternField Flash{.key = "flash",
                         .flag = "flash",
                         .label = "Вспышка, кадров:",
                         .what = "Вспышка",
                         .low = 1,
                         .high = 100};
const PatternField Seed{.key = "seed",
                        .flag = "seed",
                        .label = "Начальное число:",
                        .what = "Начальное число",
                        .low = 0,
                        .high = 4294967295LL};

} // namespace

std::span<const KindField<TwinklePattern>> TwinklePattern::fields() {
    static const KindField<TwinklePattern> Fields[] = {
        {Density, &TwinklePattern::density},
        {Flash, &TwinklePattern::flash},
        {Seed, &TwinklePattern::seed},
    };
    return Fields;
}

PatternProblem TwinklePattern::check(int) const {
    return firstOutside({{Density, density}, {Flash, flash}});
}

void TwinklePattern::write(const PatternTarget& t) const {
    std::mt19937 g(seed);
    const auto share = static_cast<uint32_t>(density);
    const int blocks = (t.frames() + flash - 1) / flash;
    const int n = t.lamps();
    std::vector<uint8_t> lit(static_cast<size_t>(blocks) * static_cast<size_t>(n));
    for (uint8_t& v : lit) {
        v = g() % 100 < share ? t.level : 0;
    }
    const FrameBlock& b = t.block;
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        auto at = static_cast<size_t>(c - b.firstChannel);
        int inBlock = 0;
        for (uint8_t& v : t.effect.run(c, b.firstFrame, b.lastFrame)) {
            v = lit[at];
            if (++inBlock == flash) {
                inBlock = 0;
                at += static_cast<size_t>(n);
            }
        }
    }
}

#include "StrobePattern.h"

namespace {

const PatternField On{
    .key = "on", .flag = "on", .label = "Горит, кадров:", .what = "Горит", .low = 1, .high = 100};
const PatternField Off{.key = "off",
                       .flag = "off",
                       .label = "Не горит, кадров:",
                       .what = "Не горит",
                       .low = 0,
                       .high = 100};
const PatternField Alternate{.key = "alternate", .flag = "alternate", .label = "вразбежку"};

} // namespace

std::span<const KindField<StrobePattern>> StrobePattern::fields() {
    static const KindField<StrobePattern> Fields[] = {
        {On, &StrobePattern::on},
        {Off, &StrobePattern::off},
        {Alternate, &StrobePattern::alternate},
    };
    return Fields;
}

PatternProblem StrobePattern::check(int) const {
    return firstOutside({{On, on}, {Off, off}});
}

void StrobePattern::write(const PatternTarget& t) const {
    const int cycle = on + off;
    t.eachLamp([&](int i, std::span<uint8_t> run) {
        int phase = alternate && i % 2 == 1 ? on % cycle : 0;
        for (uint8_t& v : run) {
            v = phase < on ? t.level : 0;
            phase = phase + 1 == cycle ? 0 : phase + 1;
        }
    });
}

#include "ChasePattern.h"

#include <algorithm>
#include <vector>

namespace {

const PatternField Width{.key = "width",
                         .flag = "width",
                         .label = "Ширина, ламп:",
                         .what = "Ширина",
                         .low = 1,
                         .high = 16};
const PatternField Step{
    .key = "step", .flag = "step", .label = "Шаг, кадров:", .what = "Шаг", .low = 1, .high = 1000};
// At least the width, which the check knows.
const PatternField Spacing{.key = "spacing",
                           .flag = "spacing",
                           .label = "Промежуток, ламп:",
                           .what = "Промежуток",
                           .low = 1,
                           .high = 64,
                           .zeroText = "один огонь",
                           .offWith = "bounce"};
const PatternField Bounce{.key = "bounce", .flag = "return", .label = "туда и обратно"};

// The remainder falls by one each step, wrapping; counters in place of the divisions and
// remainders of the rule keep a whole effect within a couple of milliseconds.
void writeRound(std::span<uint8_t> run, const ChasePattern& p, int spacing, int i, uint8_t level) {
    int r = static_cast<int>(floorMod(i, spacing));
    int inStep = 0;
    for (uint8_t& v : run) {
        v = r < p.width ? level : 0;
        if (++inStep == p.step) {
            inStep = 0;
            r = r == 0 ? spacing - 1 : r - 1;
        }
    }
}

// The light's first lamp in each frame when it runs there and back: t = k mod 2(n - w), and the
// light stands at t on the way out and at 2(n - w) - t on the way back.
std::vector<int> bouncePositions(const ChasePattern& p, int n, int frames) {
    std::vector<int> pos(static_cast<size_t>(frames));
    const int q = 2 * (n - p.width);
    int t = 0;
    int inStep = 0;
    for (int& at : pos) {
        at = q == 0 ? 0 : (t <= n - p.width ? t : q - t);
        if (++inStep == p.step) {
            inStep = 0;
            t = t + 1 == q ? 0 : t + 1;
        }
    }
    return pos;
}

} // namespace

std::span<const KindField<ChasePattern>> ChasePattern::fields() {
    static const KindField<ChasePattern> Fields[] = {
        {Width, &ChasePattern::width},
        {Step, &ChasePattern::step},
        {Spacing, &ChasePattern::spacing},
        {Bounce, &ChasePattern::bounce},
    };
    return Fields;
}

PatternProblem ChasePattern::check(int lamps) const {
    if (PatternProblem p = firstOutside({{Width, width}, {Step, step}}); !p.ok()) {
        return p;
    }
    if (bounce && width > lamps) {
        PatternField there = Width;
        there.what = "Ширина огня туда и обратно";
        return outsideRange(there, 1, lamps);
    }
    if (!bounce && spacing != 0 && (spacing < width || spacing > Spacing.high)) {
        return outsideRange(Spacing, width, Spacing.high);
    }
    return {};
}

void ChasePattern::write(const PatternTarget& t) const {
    const int n = t.lamps();
    if (!bounce) {
        const int repeat = spacing == 0 ? n : spacing;
        t.eachLamp(
            [&](int i, std::span<uint8_t> run) { writeRound(run, *this, repeat, i, t.level); });
        return;
    }
    const std::vector<int> at = bouncePositions(*this, n, t.frames());
    t.eachLamp([&](int i, std::span<uint8_t> run) {
        std::transform(at.begin(), at.end(), run.begin(),
                       [&](int pos) { return pos <= i && i < pos + width ? t.level : uint8_t(0); });
    });
}

#include "FillPattern.h"

#include <algorithm>

namespace {

// Its key is not the running light's "step": each kind keeps its own last value.
const PatternField Step{.key = "fillStep",
                        .flag = "step",
                        .label = "Шаг, кадров:",
                        .what = "Шаг",
                        .low = 1,
                        .high = 1000};
const PatternField Clear{.key = "clear", .flag = "keep", .label = "и гасить", .flagClears = true};

} // namespace

std::span<const KindField<FillPattern>> FillPattern::fields() {
    static const KindField<FillPattern> Fields[] = {
        {Step, &FillPattern::step},
        {Clear, &FillPattern::clear},
    };
    return Fields;
}

PatternProblem FillPattern::check(int) const {
    return firstOutside({{Step, step}});
}

void FillPattern::write(const PatternTarget& t) const {
    const int n = t.lamps();
    t.eachLamp([&](int i, std::span<uint8_t> run) {
        if (!clear) {
            const auto dark = std::min(run.size(), static_cast<size_t>(i) * step);
            std::fill(run.begin(), run.begin() + static_cast<ptrdiff_t>(dark), 0);
            std::fill(run.begin() + static_cast<ptrdiff_t>(dark), run.end(), t.level);
            return;
        }
        int counted = 0;
        int inStep = 0;
        for (uint8_t& v : run) {
            const bool lit = counted < n ? i <= counted : i > counted - n;
            v = lit ? t.level : 0;
            if (++inStep == step) {
                inStep = 0;
                counted = counted + 1 == 2 * n ? 0 : counted + 1;
            }
        }
    });
}

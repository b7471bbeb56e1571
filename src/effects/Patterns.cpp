#include "Patterns.h"

#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

namespace {

// The remainder taken as 0..m-1, also for a negative a.
constexpr long long floorMod(long long a, long long m) {
    const long long r = a % m;
    return r < 0 ? r + m : r;
}

using Range = PatternRange;
using namespace PatternLimits;

struct Problem {
    QString text;
    const char* flag = "";
};

Problem outside(const char* flag, const QString& what, int low, int high) {
    return {QStringLiteral("%1: допустимо от %2 до %3").arg(what).arg(low).arg(high), flag};
}

bool inside(int v, Range r) {
    return v >= r.low && v <= r.high;
}

// The writers follow each rule frame by frame with counters in place of the divisions and
// remainders of the rule, which is what keeps a whole effect within a couple of milliseconds.
// `run` is lamp i's frames j = 0..m-1.

// Lit when (i - k) mod p < w, k = j / s: the remainder falls by one each step, wrapping.
void writeChase(std::span<uint8_t> run, const PatternParams& p, int n, int i, uint8_t level) {
    const int spacing = p.spacing == 0 ? n : p.spacing;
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
std::vector<int> bouncePositions(const PatternParams& p, int n, int frames) {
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

// The level at each u = 0..TP-1 of the period: L - (2L|2u - TP| + TP) / (2TP). On/off lamps
// follow the full wave and are lit on its upper half.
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

// u = (j P - i T) mod TP grows by P each frame.
void writeWave(std::span<uint8_t> run, const std::vector<uint8_t>& levels, long long length,
               long long period, int i) {
    const auto tp = static_cast<long long>(levels.size());
    long long u = floorMod(-static_cast<long long>(i) * period, tp);
    for (uint8_t& v : run) {
        v = levels[static_cast<size_t>(u)];
        u += length;
        if (u >= tp) {
            u -= tp;
        }
    }
}

// Lit when (j mod (a + b)) < a, the odd lamps of an alternating strobe a frames later.
void writeStrobe(std::span<uint8_t> run, const PatternParams& p, int i, uint8_t level) {
    const int cycle = p.on + p.off;
    int phase = p.alternate && i % 2 == 1 ? p.on % cycle : 0;
    for (uint8_t& v : run) {
        v = phase < p.on ? level : 0;
        phase = phase + 1 == cycle ? 0 : phase + 1;
    }
}

// c' = (j / s) mod 2n lamps counted: lit while filling when i <= c', and while emptying
// (c' >= n) when i > c' - n. Without emptying, lamp i is lit from frame i s on.
void writeFill(std::span<uint8_t> run, const PatternParams& p, int n, int i, uint8_t level) {
    if (!p.clear) {
        const auto dark = std::min(run.size(), static_cast<size_t>(i) * p.fillStep);
        std::fill(run.begin(), run.begin() + static_cast<ptrdiff_t>(dark), 0);
        std::fill(run.begin() + static_cast<ptrdiff_t>(dark), run.end(), level);
        return;
    }
    int counted = 0;
    int inStep = 0;
    for (uint8_t& v : run) {
        const bool lit = counted < n ? i <= counted : i > counted - n;
        v = lit ? level : 0;
        if (++inStep == p.fillStep) {
            inStep = 0;
            counted = counted + 1 == 2 * n ? 0 : counted + 1;
        }
    }
}

// One draw of mt19937 for each block of f frames and, inside it, each lamp in channel order;
// the lamp is lit for the block when the draw mod 100 is under the density.
void writeTwinkle(Effect& e, const FrameBlock& b, const PatternParams& p, uint8_t level) {
    std::mt19937 g(p.seed);
    const auto density = static_cast<uint32_t>(p.density);
    const int frames = b.lastFrame - b.firstFrame + 1;
    const int blocks = (frames + p.flash - 1) / p.flash;
    const int n = b.lastChannel - b.firstChannel + 1;
    std::vector<uint8_t> lit(static_cast<size_t>(blocks) * static_cast<size_t>(n));
    for (uint8_t& v : lit) {
        v = g() % 100 < density ? level : 0;
    }
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        auto at = static_cast<size_t>(c - b.firstChannel);
        int inBlock = 0;
        for (uint8_t& v : e.run(c, b.firstFrame, b.lastFrame)) {
            v = lit[at];
            if (++inBlock == p.flash) {
                inBlock = 0;
                at += static_cast<size_t>(n);
            }
        }
    }
}

const std::array<const char*, PatternKindCount> Words = {"chase", "wave", "twinkle", "strobe",
                                                         "fill"};

} // namespace

QString patternName(PatternKind kind) {
    switch (kind) {
    case PatternKind::Chase:
        return QStringLiteral("Бегущий огонь");
    case PatternKind::Wave:
        return QStringLiteral("Волна");
    case PatternKind::Twinkle:
        return QStringLiteral("Мерцание");
    case PatternKind::Strobe:
        return QStringLiteral("Стробоскоп");
    case PatternKind::Fill:
        break;
    }
    return QStringLiteral("Заполнение");
}

QString patternWord(PatternKind kind) {
    return QString::fromLatin1(Words[static_cast<size_t>(kind)]);
}

bool patternHasDirection(PatternKind kind) {
    return kind == PatternKind::Chase || kind == PatternKind::Wave || kind == PatternKind::Fill;
}

namespace {

Problem problemOf(const PatternParams& p, int lamps) {
    if (!inside(p.level, Level)) {
        return outside("--level", QStringLiteral("Яркость"), Level.low, Level.high);
    }
    switch (p.kind) {
    case PatternKind::Chase:
        if (!inside(p.width, Width)) {
            return outside("--width", QStringLiteral("Ширина"), Width.low, Width.high);
        }
        if (!inside(p.step, Step)) {
            return outside("--step", QStringLiteral("Шаг"), Step.low, Step.high);
        }
        if (p.bounce && p.width > lamps) {
            return outside("--width", QStringLiteral("Ширина огня туда и обратно"), 1, lamps);
        }
        if (!p.bounce && p.spacing != 0 && (p.spacing < p.width || p.spacing > MaxSpacing)) {
            return outside("--spacing", QStringLiteral("Промежуток"), p.width, MaxSpacing);
        }
        break;
    case PatternKind::Wave:
        if (p.length != 0 && !inside(p.length, Length)) {
            return outside("--length", QStringLiteral("Длина волны"), Length.low, Length.high);
        }
        if (!inside(p.period, Period)) {
            return outside("--period", QStringLiteral("Период"), Period.low, Period.high);
        }
        break;
    case PatternKind::Twinkle:
        if (!inside(p.density, Density)) {
            return outside("--density", QStringLiteral("Плотность"), Density.low, Density.high);
        }
        if (!inside(p.flash, Flash)) {
            return outside("--flash", QStringLiteral("Вспышка"), Flash.low, Flash.high);
        }
        break;
    case PatternKind::Strobe:
        if (!inside(p.on, On)) {
            return outside("--on", QStringLiteral("Горит"), On.low, On.high);
        }
        if (!inside(p.off, Off)) {
            return outside("--off", QStringLiteral("Не горит"), Off.low, Off.high);
        }
        break;
    case PatternKind::Fill:
        if (!inside(p.fillStep, Step)) {
            return outside("--step", QStringLiteral("Шаг"), Step.low, Step.high);
        }
        break;
    }
    return {};
}

} // namespace

QString patternProblem(const PatternParams& params, int lamps, QString* flag) {
    const Problem problem = problemOf(params, lamps);
    if (flag) {
        *flag = QString::fromLatin1(problem.flag);
    }
    return problem.text;
}

void writePattern(Effect& e, const FrameBlock& b, const PatternParams& p) {
    if (b.empty()) {
        return;
    }
    const int n = b.lastChannel - b.firstChannel + 1;
    const bool graded = e.IsController();
    const auto level = static_cast<uint8_t>(graded ? p.level : Effect::MaxValue);
    if (p.kind == PatternKind::Twinkle) {
        writeTwinkle(e, b, p, level);
        return;
    }
    const bool reversed = p.up && patternHasDirection(p.kind);
    const int frames = b.lastFrame - b.firstFrame + 1;
    const long long length = p.length == 0 ? n : p.length;
    const std::vector<uint8_t> levels = p.kind == PatternKind::Wave
                                            ? waveLevels(p.period * length, graded, level)
                                            : std::vector<uint8_t>();
    const std::vector<int> bounce = p.kind == PatternKind::Chase && p.bounce
                                        ? bouncePositions(p, n, frames)
                                        : std::vector<int>();
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        const int i = reversed ? b.lastChannel - c : c - b.firstChannel;
        std::span<uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
        switch (p.kind) {
        case PatternKind::Chase:
            if (p.bounce) {
                std::transform(bounce.begin(), bounce.end(), run.begin(), [&](int pos) {
                    return pos <= i && i < pos + p.width ? level : uint8_t(0);
                });
            } else {
                writeChase(run, p, n, i, level);
            }
            break;
        case PatternKind::Wave:
            writeWave(run, levels, length, p.period, i);
            break;
        case PatternKind::Strobe:
            writeStrobe(run, p, i, level);
            break;
        case PatternKind::Fill:
            writeFill(run, p, n, i, level);
            break;
        case PatternKind::Twinkle:
            break;
        }
    }
}

FrameBlock toolBlock(const Effect& effect, const FrameBlock& selection) {
    const bool single = selection.firstChannel == selection.lastChannel &&
                        selection.firstFrame == selection.lastFrame;
    if (single) {
        return {1, effect.ChannelCount(), 1, effect.FrameCount()};
    }
    return selection;
}

namespace {

const QString Group = QStringLiteral("patterns/");

int readInt(const QSettings& s, const char* key, int fallback) {
    bool ok = false;
    const int v = s.value(Group + QLatin1String(key)).toInt(&ok);
    return ok ? v : fallback;
}

bool readBool(const QSettings& s, const char* key, bool fallback) {
    const QVariant v = s.value(Group + QLatin1String(key));
    return v.isValid() ? v.toBool() : fallback;
}

} // namespace

PatternParams readPatternParams(const QSettings& s) {
    const PatternParams d;
    PatternParams p;
    const int kind = readInt(s, "kind", 0);
    p.kind = kind >= 0 && kind < PatternKindCount ? static_cast<PatternKind>(kind) : d.kind;
    p.level = readInt(s, "level", d.level);
    p.up = readBool(s, "up", d.up);
    p.width = readInt(s, "width", d.width);
    p.step = readInt(s, "step", d.step);
    p.spacing = readInt(s, "spacing", d.spacing);
    p.bounce = readBool(s, "bounce", d.bounce);
    p.length = readInt(s, "length", d.length);
    p.period = readInt(s, "period", d.period);
    p.density = readInt(s, "density", d.density);
    p.flash = readInt(s, "flash", d.flash);
    bool ok = false;
    const qulonglong seed = s.value(Group + QStringLiteral("seed")).toULongLong(&ok);
    p.seed = ok && seed <= 0xFFFFFFFFu ? static_cast<uint32_t>(seed) : d.seed;
    p.on = readInt(s, "on", d.on);
    p.off = readInt(s, "off", d.off);
    p.alternate = readBool(s, "alternate", d.alternate);
    p.fillStep = readInt(s, "fillStep", d.fillStep);
    p.clear = readBool(s, "clear", d.clear);
    const int blend = readInt(s, "blend", 0);
    p.blend = blend >= 0 && blend < BlendCount ? Blend(blend) : d.blend;
    // A hand-edited file must not make the dialog start outside its ranges.
    for (PatternKind k : {PatternKind::Chase, PatternKind::Wave, PatternKind::Twinkle,
                          PatternKind::Strobe, PatternKind::Fill}) {
        PatternParams probe = p;
        probe.kind = k;
        if (!patternProblem(probe, Effect::Channels).isEmpty()) {
            return d;
        }
    }
    return p;
}

void writePatternParams(QSettings& s, const PatternParams& p) {
    s.setValue(Group + QStringLiteral("kind"), static_cast<int>(p.kind));
    s.setValue(Group + QStringLiteral("level"), p.level);
    s.setValue(Group + QStringLiteral("up"), p.up);
    s.setValue(Group + QStringLiteral("width"), p.width);
    s.setValue(Group + QStringLiteral("step"), p.step);
    s.setValue(Group + QStringLiteral("spacing"), p.spacing);
    s.setValue(Group + QStringLiteral("bounce"), p.bounce);
    s.setValue(Group + QStringLiteral("length"), p.length);
    s.setValue(Group + QStringLiteral("period"), p.period);
    s.setValue(Group + QStringLiteral("density"), p.density);
    s.setValue(Group + QStringLiteral("flash"), p.flash);
    s.setValue(Group + QStringLiteral("seed"), static_cast<qulonglong>(p.seed));
    s.setValue(Group + QStringLiteral("on"), p.on);
    s.setValue(Group + QStringLiteral("off"), p.off);
    s.setValue(Group + QStringLiteral("alternate"), p.alternate);
    s.setValue(Group + QStringLiteral("fillStep"), p.fillStep);
    s.setValue(Group + QStringLiteral("clear"), p.clear);
    s.setValue(Group + QStringLiteral("blend"), static_cast<int>(p.blend));
}

KindLooks readKindLooks(const QSettings& s) {
    KindLooks looks;
    for (int k = 0; k < PatternKindCount; ++k) {
        const QString key = patternWord(PatternKind(k)) + u'/';
        KindLook& look = looks[static_cast<size_t>(k)];
        const int level = readInt(s, (key + QStringLiteral("level")).toLatin1().constData(), 15);
        look.level = level >= PatternLimits::Level.low && level <= PatternLimits::Level.high
                         ? level
                         : KindLook().level;
        look.up = readBool(s, (key + QStringLiteral("up")).toLatin1().constData(), false);
    }
    return looks;
}

void writeKindLooks(QSettings& s, const KindLooks& looks) {
    for (int k = 0; k < PatternKindCount; ++k) {
        const QString key = Group + patternWord(PatternKind(k)) + u'/';
        s.setValue(key + QStringLiteral("level"), looks[static_cast<size_t>(k)].level);
        s.setValue(key + QStringLiteral("up"), looks[static_cast<size_t>(k)].up);
    }
}

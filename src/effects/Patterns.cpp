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

// Whether lamp i is lit in frame j of a block of n lamps. The draws of the twinkle depend on the
// order of the cells, so it is written on its own.
bool chaseLit(const PatternParams& p, int n, int i, int j) {
    const long long k = j / p.step;
    if (!p.bounce) {
        const int spacing = p.spacing == 0 ? n : p.spacing;
        return floorMod(i - k, spacing) < p.width;
    }
    const long long q = 2LL * (n - p.width);
    long long pos = 0;
    if (q > 0) {
        const long long t = k % q;
        pos = t <= n - p.width ? t : q - t;
    }
    return pos <= i && i < pos + p.width;
}

int waveLevel(const PatternParams& p, int n, int level, int i, int j) {
    const long long length = p.length == 0 ? n : p.length;
    const long long tp = p.period * length;
    const long long u = floorMod(j * length - i * static_cast<long long>(p.period), tp);
    const long long d = std::llabs(2 * u - tp);
    return static_cast<int>(level - (2 * level * d + tp) / (2 * tp));
}

bool strobeLit(const PatternParams& p, int i, int j) {
    const int cycle = p.on + p.off;
    const int shifted = p.alternate && i % 2 == 1 ? j + p.on : j;
    return shifted % cycle < p.on;
}

bool fillLit(const PatternParams& p, int n, int i, int j) {
    const int k = j / p.fillStep;
    if (!p.clear) {
        return i <= k;
    }
    const int c = k % (2 * n);
    return (c < n && i <= c) || (c >= n && i > c - n);
}

void writeTwinkle(Effect& e, const FrameBlock& b, const PatternParams& p, uint8_t level) {
    std::mt19937 g(p.seed);
    const auto density = static_cast<uint32_t>(p.density);
    for (int start = b.firstFrame; start <= b.lastFrame; start += p.flash) {
        const int end = std::min(b.lastFrame, start + p.flash - 1);
        for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
            const uint8_t v = g() % 100 < density ? level : 0;
            std::span<uint8_t> run = e.run(c, start, end);
            std::fill(run.begin(), run.end(), v);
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
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        const int i = reversed ? b.lastChannel - c : c - b.firstChannel;
        std::span<uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
        for (size_t j = 0; j < run.size(); ++j) {
            const int frame = static_cast<int>(j);
            uint8_t v = 0;
            switch (p.kind) {
            case PatternKind::Chase:
                v = chaseLit(p, n, i, frame) ? level : 0;
                break;
            case PatternKind::Wave: {
                // An on/off lamp follows the full wave and is lit on its upper half.
                const int w = waveLevel(p, n, graded ? level : Effect::MaxValue, i, frame);
                v = graded ? static_cast<uint8_t>(w) : (w >= 8 ? Effect::MaxValue : 0);
                break;
            }
            case PatternKind::Strobe:
                v = strobeLit(p, i, frame) ? level : 0;
                break;
            case PatternKind::Fill:
                v = fillLit(p, n, i, frame) ? level : 0;
                break;
            case PatternKind::Twinkle:
                break;
            }
            run[j] = v;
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
}

#include "Patterns.h"

template <typename K> using Kind = std::type_identity<K>;

const PatternField PatternLevel{
    .key = "level", .flag = "level", .label = "Яркость:", .what = "Яркость", .low = 1, .high = 15};

QString patternName(int kind) {
    return visitPatternKind(kind, []<typename K>(Kind<K>) { return QString::fromUtf8(K::Name); });
}

QString patternWord(int kind) {
    return visitPatternKind(kind, []<typename K>(Kind<K>) { return QString::fromLatin1(K::Word); });
}

bool patternHasDirection(int kind) {
    return visitPatternKind(kind, []<typename K>(Kind<K>) { return K::HasDirection; });
}

std::vector<PatternField> patternFields(int kind) {
    return visitPatternKind(kind, []<typename K>(Kind<K>) {
        std::vector<PatternField> fields;
        for (const KindField<K>& f : K::fields()) {
            fields.push_back(f.about);
        }
        return fields;
    });
}

long long patternValue(const PatternParams& p, int kind, int field) {
    return visitPatternKind(kind, [&]<typename K>(Kind<K>) {
        return K::fields()[static_cast<size_t>(field)].value(p.of<K>());
    });
}

void setPatternValue(PatternParams& p, int kind, int field, long long value) {
    visitPatternKind(kind, [&]<typename K>(Kind<K>) {
        K::fields()[static_cast<size_t>(field)].setValue(p.of<K>(), value);
    });
}

QString patternProblem(const PatternParams& p, int lamps, QString* flag) {
    const PatternProblem problem =
        insideRange(PatternLevel, p.level)
            ? visitPatternKind(p.kind, [&]<typename K>(Kind<K>) { return p.of<K>().check(lamps); })
            : outsideRange(PatternLevel);
    if (flag) {
        *flag = QString::fromLatin1(problem.flag);
    }
    return problem.text;
}

void writePattern(Effect& e, const FrameBlock& b, const PatternParams& p) {
    if (b.empty()) {
        return;
    }
    const bool graded = e.IsController();
    const auto level = static_cast<uint8_t>(graded ? p.level : Effect::MaxValue);
    visitPatternKind(p.kind, [&]<typename K>(Kind<K>) {
        p.of<K>().write(PatternTarget{e, b, level, graded, p.up && K::HasDirection});
    });
}

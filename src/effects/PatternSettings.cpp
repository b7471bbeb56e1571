#include "PatternSettings.h"

#include "Patterns.h"

#include <QSettings>

namespace {

const QString Group = QStringLiteral("patterns/");

int readInt(const QSettings& s, const QString& key, int fallback) {
    bool ok = false;
    const int v = s.value(Group + key).toInt(&ok);
    return ok ? v : fallback;
}

bool readBool(const QSettings& s, const QString& key, bool fallback) {
    const QVariant v = s.value(Group + key);
    return v.isValid() ? v.toBool() : fallback;
}

long long readField(const QSettings& s, const PatternField& f, long long fallback) {
    const QString key = QLatin1String(f.key);
    switch (f.type) {
    case PatternField::Type::Switch:
        return readBool(s, key, fallback != 0);
    case PatternField::Type::Seed: {
        bool ok = false;
        const qulonglong v = s.value(Group + key).toULongLong(&ok);
        return ok && v <= static_cast<qulonglong>(f.high) ? static_cast<long long>(v) : fallback;
    }
    case PatternField::Type::Number:
        break;
    }
    return readInt(s, key, static_cast<int>(fallback));
}

QVariant stored(const PatternField& f, long long v) {
    switch (f.type) {
    case PatternField::Type::Switch:
        return v != 0;
    case PatternField::Type::Seed:
        return static_cast<qulonglong>(v);
    case PatternField::Type::Number:
        break;
    }
    return static_cast<int>(v);
}

QString lookKey(int kind, const char* what) {
    return patternWord(kind) + u'/' + QLatin1String(what);
}

} // namespace

PatternParams readPatternParams(const QSettings& s) {
    const PatternParams d;
    PatternParams p;
    const int kind = readInt(s, QStringLiteral("kind"), 0);
    p.kind = kind >= 0 && kind < PatternKindCount ? kind : d.kind;
    p.level = readInt(s, QLatin1String(PatternLevel.key), d.level);
    p.up = readBool(s, QStringLiteral("up"), d.up);
    for (int k = 0; k < PatternKindCount; ++k) {
        const std::vector<PatternField> fields = patternFields(k);
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            setPatternValue(p, k, i, readField(s, fields[size_t(i)], patternValue(d, k, i)));
        }
    }
    const int blend = readInt(s, QStringLiteral("blend"), 0);
    p.blend = blend >= 0 && blend < BlendCount ? Blend(blend) : d.blend;
    // A hand-edited file must not make the dialog start outside its ranges.
    for (int k = 0; k < PatternKindCount; ++k) {
        PatternParams probe = p;
        probe.kind = k;
        if (!patternProblem(probe, Effect::Channels).isEmpty()) {
            return d;
        }
    }
    return p;
}

void writePatternParams(QSettings& s, const PatternParams& p) {
    s.setValue(Group + QStringLiteral("kind"), p.kind);
    s.setValue(Group + QLatin1String(PatternLevel.key), p.level);
    s.setValue(Group + QStringLiteral("up"), p.up);
    for (int k = 0; k < PatternKindCount; ++k) {
        const std::vector<PatternField> fields = patternFields(k);
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            const PatternField& f = fields[size_t(i)];
            s.setValue(Group + QLatin1String(f.key), stored(f, patternValue(p, k, i)));
        }
    }
    s.setValue(Group + QStringLiteral("blend"), static_cast<int>(p.blend));
}

KindLooks readKindLooks(const QSettings& s) {
    KindLooks looks;
    for (int k = 0; k < PatternKindCount; ++k) {
        KindLook& look = looks[static_cast<size_t>(k)];
        const int level = readInt(s, lookKey(k, "level"), KindLook().level);
        look.level = insideRange(PatternLevel, level) ? level : KindLook().level;
        look.up = readBool(s, lookKey(k, "up"), KindLook().up);
    }
    return looks;
}

void writeKindLooks(QSettings& s, const KindLooks& looks) {
    for (int k = 0; k < PatternKindCount; ++k) {
        s.setValue(Group + lookKey(k, "level"), looks[static_cast<size_t>(k)].level);
        s.setValue(Group + lookKey(k, "up"), looks[static_cast<size_t>(k)].up);
    }
}

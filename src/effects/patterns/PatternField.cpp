#include "PatternField.h"

bool insideRange(const PatternField& field, long long value) {
    return value >= field.low && value <= field.high;
}

PatternProblem outsideRange(const PatternField& field) {
    return outsideRange(field, field.low, field.high);
}

PatternProblem outsideRange(const PatternField& field, long long low, long long high) {
    return {QStringLiteral("%1: допустимо от %2 до %3")
                .arg(QString::fromUtf8(field.what))
                .arg(low)
                .arg(high),
            field.flag};
}

PatternProblem firstOutside(std::initializer_list<PatternFieldValue> values) {
    for (const PatternFieldValue& v : values) {
        if (!insideRange(v.field, v.value)) {
            return outsideRange(v.field);
        }
    }
    return {};
}

/*
 * Joins two texts, first cutting outer blanks and all trailing full stops from the fault.
 */
#include "MessageText.h"

QString withConsequence(const QString& fault, const QString& consequence) {
    QString text = fault.trimmed();
    while (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text + QStringLiteral(". ") + consequence;
}

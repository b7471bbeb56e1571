#pragma once

#include <QString>

// A fault and what happens because of it as one sentence after another on one line, with one full
// stop between them whether or not the fault's text brought its own.
QString withConsequence(const QString& fault, const QString& consequence);

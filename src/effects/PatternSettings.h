#pragma once

#include "PatternKinds.h"

#include <array>

class QSettings;

// The pattern dialog's last parameters, kept in the program's settings under "patterns/", each
// kind's under its fields' own keys; missing or damaged values come back as their defaults.
PatternParams readPatternParams(const QSettings& settings);
void writePatternParams(QSettings& settings, const PatternParams& params);

// Each kind's own level and direction: switching kinds brings back the ones last used with that
// kind.
struct KindLook {
    int level = 15;
    bool up = false;
    bool operator==(const KindLook&) const = default;
};
using KindLooks = std::array<KindLook, PatternKindCount>;
KindLooks readKindLooks(const QSettings& settings);
void writeKindLooks(QSettings& settings, const KindLooks& looks);

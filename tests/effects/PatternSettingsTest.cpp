#include "PatternSettings.h"
#include "Patterns.h"

#include "ProgramSettings.h"
#include "SettingsSandbox.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

TEST(PatternSettings, TheLastParametersComeBackFromTheSettings) {
    SettingsSandbox sandbox;
    PatternParams p;
    p.kind = patternKindOf<TwinklePattern>;
    p.of<TwinklePattern>() = {35, 4, 4000000000u};
    p.of<ChasePattern>().width = 3;
    p.of<FillPattern>().clear = false;
    writePatternParams(*openProgramSettings(), p);
    const std::unique_ptr<QSettings> s = openProgramSettings();
    EXPECT_EQ(readPatternParams(*s), p);
    // A value no dialog could have written gives the defaults back.
    s->setValue(QStringLiteral("patterns/period"), 1);
    EXPECT_EQ(readPatternParams(*s), PatternParams());
}

// Settings stored by earlier versions of the program must still be read: every kind's keys
// keep their names on disk.
TEST(PatternSettings, KeysStoredOnDiskAreReadUnderTheirNames) {
    SettingsSandbox sandbox;
    {
        const std::unique_ptr<QSettings> s = openProgramSettings();
        const std::pair<const char*, QVariant> stored[] = {
            {"kind", 3},      {"level", 7},    {"up", true},        {"width", 2},
            {"step", 3},      {"spacing", 5},  {"bounce", true},    {"length", 4},
            {"period", 9},    {"density", 30}, {"flash", 5},        {"seed", 77},
            {"on", 2},        {"off", 4},      {"alternate", true}, {"fillStep", 6},
            {"clear", false}, {"blend", 1},    {"wave/level", 6},   {"wave/up", true},
        };
        for (const auto& [key, value] : stored) {
            s->setValue(QStringLiteral("patterns/") + QLatin1String(key), value);
        }
    }
    PatternParams want;
    want.kind = patternKindOf<StrobePattern>;
    want.level = 7;
    want.up = true;
    want.blend = Blend(1);
    want.of<ChasePattern>() = {2, 3, 5, true};
    want.of<WavePattern>() = {4, 9};
    want.of<TwinklePattern>() = {30, 5, 77};
    want.of<StrobePattern>() = {2, 4, true};
    want.of<FillPattern>() = {6, false};
    const std::unique_ptr<QSettings> s = openProgramSettings();
    EXPECT_EQ(readPatternParams(*s), want);
    KindLooks looks;
    looks[patternKindOf<WavePattern>] = {6, true};
    EXPECT_EQ(readKindLooks(*s), looks);
}

// What a new kind could break in the others: a settings key or a dialog field taken twice, a flag
// that is a switch for one kind and a number for another, defaults its own check refuses.
TEST(PatternSettings, EveryKindHasKeysOfItsOwnAndDefaultsItsCheckAccepts) {
    std::map<std::string, int> keys = {{"kind", -1}, {"level", -1}, {"up", -1}, {"blend", -1}};
    std::map<std::string, bool> switches = {{"level", false}, {"up", true}};
    for (int k = 0; k < PatternKindCount; ++k) {
        SCOPED_TRACE(patternWord(k).toStdString());
        for (const PatternField& f : patternFields(k)) {
            EXPECT_TRUE(keys.emplace(f.key, k).second) << f.key;
            const bool isSwitch = f.type == PatternField::Type::Switch;
            EXPECT_EQ(switches.emplace(f.flag, isSwitch).first->second, isSwitch) << f.flag;
        }
        PatternParams p;
        p.kind = k;
        for (int lamps : {1, Effect::Channels}) {
            EXPECT_EQ(patternProblem(p, lamps), QString()) << lamps << " lamps";
        }
    }
}

} // namespace

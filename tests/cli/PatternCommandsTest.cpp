#include "CellRows.h"
#include "Effect.h"
#include "Patterns.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RunResult = ProgramRun;

RunResult lumivor(const QStringList& args) {
    return runLumivor(args);
}

// Levels appear as hexadecimal digits, so 9 is "9" and a fully lit cell is "f".
std::string row(const Effect& e, int channel) {
    return cellRow(e, channel, 1, e.FrameCount());
}

// A 16-level effect of 10 frames, channel c holding c - 1 in every frame, and an on/off one.
struct Files {
    TempDir dir;
    QString graded = dir.path(QStringLiteral("graded.eff"));
    QString onOff = dir.path(QStringLiteral("onoff.eff"));
    QString out = dir.path(QStringLiteral("out.eff"));
    // EXPECT is used because the returning ASSERT macros do not compile in a constructor.
    Files() {
        Effect e(3, 10);
        for (int c = 1; c <= 16; ++c) {
            for (int f = 1; f <= 10; ++f) {
                e.setValue(c, f, static_cast<uint8_t>(c - 1));
            }
        }
        QString error;
        EXPECT_TRUE(writeEffectFile(graded, e, &error));
        EXPECT_TRUE(writeEffectFile(onOff, Effect(1, 10), &error));
    }
    // A file that cannot be read yields a default Effect without a report, so the caller's
    // comparison has to catch it.
    Effect read(const QString& path) const {
        QString error;
        return readEffectFile(path, &error).value_or(Effect());
    }
};

TEST(PatternCommands, APatternGoesIntoTheNamedBlockOfTheOutputFile) {
    Files f;
    // Kept to prove that with -o the source file stays byte for byte as it was.
    const QByteArray source = TempDir::read(f.graded);
    const RunResult r = lumivor({"pattern", f.graded, "chase", "--channels", "2-4", "--frames",
                                 "3-6", "--level", "9", "-o", f.out});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(TempDir::read(f.graded), source);
    const Effect e = f.read(f.out);
    EXPECT_EQ(row(e, 1), "0000000000");
    // Frames 3 to 6 read 9, 0, 0, 9: the light moves one channel per frame, from 2 to 3 to 4, and
    // is back on channel 2 at frame 6. Unlit cells inside the block become 0, while frames outside
    // it keep the old level 1.
    EXPECT_EQ(row(e, 2), "1190091111");
    EXPECT_EQ(row(e, 3), "2209002222");
    EXPECT_EQ(row(e, 4), "3300903333");
    EXPECT_EQ(row(e, 5), "4444444444");
}

// Each kind's own flags, switches included, reach the kind's parameters: the verb writes what
// the model writes with the parameters the flags name.
TEST(PatternCommands, EveryKindTakesItsOwnFlags) {
    const auto with = []<typename K>(const K& own, bool up = false) {
        PatternParams p;
        p.kind = patternKindOf<K>;
        p.of<K>() = own;
        p.level = 9;
        p.up = up;
        return p;
    };
    const struct {
        std::vector<const char*> flags;
        PatternParams params;
    } cases[] = {
        {{"chase", "--width", "2", "--step", "3", "--spacing", "5", "--up"},
         with(ChasePattern{2, 3, 5, false}, true)},
        {{"chase", "--width", "3", "--return"}, with(ChasePattern{3, 1, 0, true})},
        {{"wave", "--length", "4", "--period", "9", "--up"}, with(WavePattern{4, 9}, true)},
        {{"twinkle", "--density", "35", "--flash", "3", "--seed", "77"},
         with(TwinklePattern{35, 3, 77})},
        {{"strobe", "--on", "2", "--off", "3", "--alternate"}, with(StrobePattern{2, 3, true})},
        {{"fill", "--step", "2", "--keep", "--up"}, with(FillPattern{2, false}, true)},
        {{"fill", "--step", "2"}, with(FillPattern{2, true})},
    };
    Files f;
    const FrameBlock block{2, 4, 1, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.front());
        QStringList args = {QStringLiteral("pattern"), f.graded};
        for (const char* flag : c.flags) {
            args << QString::fromLatin1(flag);
        }
        args << QStringLiteral("--level") << QStringLiteral("9") << QStringLiteral("--channels")
             << QStringLiteral("2-4") << QStringLiteral("-o") << f.out;
        const RunResult r = lumivor(args);
        ASSERT_EQ(r.status, 0) << r.err.constData();
        Effect want = f.read(f.graded);
        writePattern(want, block, c.params);
        EXPECT_EQ(f.read(f.out).values(), want.values());
    }
}

TEST(PatternCommands, ABlendMeetsWhatTheBlockHolds) {
    Files f;
    // Channel 4 holds 3 everywhere; a strobe of level 9 on 1, off 1 meets it frame by frame.
    const struct {
        const char* blend;
        const char* row;
    } cases[] = {
        {"replace", "9090909090"}, {"max", "9393939393"},  {"add", "c3c3c3c3c3"},
        {"lit", "9090909090"},     {"dark", "3333333333"},
    };
    for (const auto& c : cases) {
        const RunResult r = lumivor(
            {"pattern", f.graded, "strobe", "--level", "9", "--blend", c.blend, "-o", f.out});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(row(f.read(f.out), 4), c.row) << c.blend;
    }
    // Where the block is dark, «lit» writes nothing and «dark» writes the pattern.
    ASSERT_EQ(lumivor({"pattern", f.graded, "strobe", "--blend", "lit", "-o", f.out}).status, 0);
    EXPECT_EQ(row(f.read(f.out), 1), "0000000000");
    ASSERT_EQ(lumivor({"pattern", f.graded, "strobe", "--blend", "dark", "-o", f.out}).status, 0);
    EXPECT_EQ(row(f.read(f.out), 1), "f0f0f0f0f0");
}

TEST(PatternCommands, ATransformWithoutAnOutputRewritesTheFileItself) {
    Files f;
    // The steps build on one another in the same file. Mirroring channels 1 to 3 swaps levels 0
    // and 2 and leaves channel 2 at 1, which the 200 % brightness then doubles to 2.
    ASSERT_EQ(lumivor({"transform", f.graded, "mirror", "--channels", "1-3"}).status, 0);
    EXPECT_EQ(row(f.read(f.graded), 1), "2222222222");
    EXPECT_EQ(row(f.read(f.graded), 3), "0000000000");
    ASSERT_EQ(lumivor({"transform", f.graded, "brightness", "200", "--channels", "2-2"}).status, 0);
    EXPECT_EQ(row(f.read(f.graded), 2), "2222222222");
    ASSERT_EQ(lumivor({"transform", f.graded, "length", "4"}).status, 0);
    EXPECT_EQ(f.read(f.graded).FrameCount(), 4);
    ASSERT_EQ(lumivor({"pattern", f.onOff, "strobe", "--on", "2", "--off", "3"}).status, 0);
    // Two frames on and three off repeat every five, so ten frames hold the cycle twice. Channel
    // 16 is checked because without --channels the pattern must reach the last one.
    EXPECT_EQ(row(f.read(f.onOff), 16), "ff000ff000");
}

TEST(PatternCommands, UsageErrorsNameTheParameterExitTwoAndWriteNothing) {
    const struct {
        std::vector<const char*> args; // after the verb and the file; "onoff" picks that file
        const char* verb;
        const char* said;
    } cases[] = {
        {{"blink"}, "pattern", "неизвестный узор «blink»"},
        {{"wave", "--width", "2"}, "pattern", "«--width» не относится к узору wave"},
        {{"fill", "--seed", "2"}, "pattern", "«--seed» не относится к узору fill"},
        {{"chase", "--width", "17"}, "pattern", "«--width» (ширина): допустимо от 1 до 16"},
        {{"chase", "--width", "3", "--spacing", "2"},
         "pattern",
         "«--spacing» (промежуток): допустимо от 3 до 64"},
        {{"chase", "--spacing", "0"}, "pattern", "--spacing"},
        {{"chase", "--width", "x"}, "pattern", "«--width»: нужно целое число"},
        {{"wave", "--period", "1"}, "pattern", "--period"},
        {{"twinkle", "--seed", "4294967296"}, "pattern", "«--seed»: допустимо от 0 до 4294967295"},
        {{"twinkle", "--density", "0"}, "pattern", "--density"},
        {{"strobe", "--blend", "over"}, "pattern", "«--blend»: replace, max, add, lit или dark"},
        {{"strobe", "--off", "101"}, "pattern", "--off"},
        {{"fill", "--channels", "0-3"},
         "pattern",
         "«--channels»: каналы A-B или A, допустимо от 1 до 16"},
        {{"fill", "--frames", "5-11"},
         "pattern",
         "«--frames»: кадры F-G или F, допустимо от 1 до 10"},
        {{"fill", "--frames", "6-5"}, "pattern", "--frames"},
        {{"onoff", "chase", "--level", "7"}, "pattern", "«--level»: яркость задаётся только"},
        {{"onoff", "fill", "--channels", "1-17"}, "pattern", "--channels"},
        {{"spin"}, "transform", "неизвестное преобразование «spin»: reverse, mirror"},
        {{"onoff", "brightness", "50"}, "transform", "«brightness»: яркость меняется только"},
        {{"brightness", "401"}, "transform", "«brightness» (яркость): допустимо от 0 до 400 %"},
        {{"brightness"}, "transform", "после «brightness» нужно число"},
        {{"cascade", "0"}, "transform", "cascade"},
        {{"reverse", "3"}, "transform", "«reverse» не принимает числа"},
        {{"length", "0"}, "transform", "«length» (число кадров): допустимо от 1 до 32000"},
        {{"length", "20", "--frames", "1-2"}, "transform", "«length» меняет весь эффект"},
        {{"invert", "--channels", "3-17"}, "transform", "--channels"},
    };
    for (const auto& c : cases) {
        Files f;
        QStringList args{QString::fromLatin1(c.verb)};
        bool onOff = false;
        for (const char* a : c.args) {
            if (QLatin1String(a) == QLatin1String("onoff")) {
                onOff = true;
            } else {
                args << QString::fromUtf8(a);
            }
        }
        const QString file = onOff ? f.onOff : f.graded;
        args.insert(1, file);
        args << QStringLiteral("-o") << f.out;
        const QByteArray before = TempDir::read(file);
        const RunResult r = lumivor(args);
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.constData();
        EXPECT_FALSE(QFileInfo::exists(f.out));
        EXPECT_EQ(TempDir::read(file), before);
    }
}

TEST(PatternCommands, AFileThatDoesNotOpenIsRefusedWithStatusOne) {
    Files f;
    const RunResult r = lumivor({"pattern", f.dir.path("none.eff"), "wave", "-o", f.out});
    // The arguments are valid here, so the status is 1 for the unreadable file and not the usage
    // status 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFileInfo::exists(f.out));
}

} // namespace

// A show of several projects through the verbs: rendered to FSEQ and read back by the tests' own
// reader, and described by info.
#include "FseqReading.h"
#include "InfoCommand.h"
#include "RigFixture.h"
#include "SceneCommands.h"
#include "VerbOutput.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Levels that tell every part, channel and frame apart.
uint8_t level(int part, int channel, int frame) {
    return static_cast<uint8_t>((part * 5 + channel + frame) % 16);
}

// A 16-channel controller project of 5 frames on sACN universe 2 from address 3, an on/off
// project of 3 frames at the end of universe 1, and an 8-channel controller project of 4 frames
// on a serial port.
struct ThreeParts {
    RigFixture files;
    QString rig;

    ThreeParts() {
        files.project(QStringLiteral("front.prj"), 3, 5,
                      [](int c, int f) { return level(0, c, f); });
        files.project(QStringLiteral("roof/roof.prj"), 0, 3,
                      [](int c, int f) { return level(1, c, f) < 8 ? 0 : 15; });
        files.project(QStringLiteral("tree.prj"), 2, 4,
                      [](int c, int f) { return level(2, c, f); });
        rig = files.rig(R"({"music": "music/song.wav", "intervalMs": 50, "parts": [
            {"project": "front.prj", "device": {"kind": "sacn", "universe": 2, "address": 3}},
            {"project": "roof/roof.prj", "device": {"kind": "sacn", "host": "127.0.0.1",
                                                   "universe": 1, "address": 497}},
            {"project": "tree.prj", "device": {"kind": "com", "com": 2}}]})");
    }
};

} // namespace

TEST(RigCommands, EachPartLiesInItsUniversesSlotsAndGoesDarkWhenItEnds) {
    for (const char* compression : {"none", "zstd"}) {
        SCOPED_TRACE(compression);
        ThreeParts show;
        const QString output = show.files.track.dir.path(QStringLiteral("show.fseq"));
        const Printed p =
            printed(runRenderCommand, {show.rig, QStringLiteral("-o"), output,
                                       QStringLiteral("--compress"), QLatin1String(compression)});
        ASSERT_EQ(p.status, 0) << p.err.toStdString();

        const FseqDecoded d = decodeFseq(TempDir::read(output));
        // The serial part takes universe 3, the first after the network parts'.
        const uint32_t channels = 2 * 512 + 8;
        EXPECT_EQ(d.channels, channels);
        ASSERT_EQ(d.frames, 5U) << "the longest part's";
        EXPECT_EQ(d.stepMs, 50);
        EXPECT_EQ(d.variables.at("mf"), "song.wav");
        ASSERT_EQ(d.data.size(), channels * 5);
        std::vector<uint8_t> expected(channels * 5, 0);
        for (int f = 1; f <= 5; ++f) {
            uint8_t* frame = expected.data() + (f - 1) * channels;
            for (int c = 1; c <= 16; ++c) {
                frame[512 + 2 + c - 1] = static_cast<uint8_t>(17 * level(0, c, f));
            }
            for (int c = 1; c <= 8 && f <= 3; ++c) {
                frame[496 + c - 1] = level(1, c, f) < 8 ? 0 : 255;
            }
            for (int c = 1; c <= 8 && f <= 4; ++c) {
                frame[1024 + c - 1] = static_cast<uint8_t>(17 * level(2, c, f));
            }
        }
        for (int f = 0; f < 5; ++f) {
            EXPECT_TRUE(std::equal(d.data.begin() + f * channels,
                                   d.data.begin() + (f + 1) * channels,
                                   expected.begin() + f * channels))
                << "frame " << f + 1;
        }
    }
}

TEST(RigCommands, AShowThatCannotBeOneSequenceIsRefusedAndNothingIsWritten) {
    const struct {
        const char* name;
        QByteArray rig;
        QString message;
    } cases[] = {
        {"two receivers of one universe",
         R"({"parts": [{"project": "a.prj", "device": {"kind": "sacn", "host": "127.0.0.1"}},
                       {"project": "b.prj", "device": {"kind": "sacn", "host": "127.0.0.2",
                                                       "address": 9}}]})",
         "Часть 2 («b.prj»): в FSEQ её каналы 9–16 легли бы на каналы 1–16 части 1 («a.prj»)"},
        {"Art-Net's first universe and sACN's",
         R"({"parts": [{"project": "b.prj", "device": {"kind": "artnet", "host": "127.0.0.1",
                                                       "universe": 0}},
                       {"project": "a.prj", "device": {"kind": "sacn", "universe": 1}}]})",
         "Часть 2 («a.prj»): в FSEQ её каналы 1–16 легли бы на каналы 1–8 части 1 («b.prj»)"},
        {"a step longer than the header holds",
         R"({"intervalMs": 300, "parts": [{"project": "a.prj", "device": {"kind": "com"}}]})",
         "Шаг кадра в FSEQ не длиннее 255 мс, а у шоу 300 мс."},
        {"a universe too far for every frame to hold",
         R"({"parts": [{"project": "long.prj", "device": {"kind": "sacn", "universe": 63999}}]})",
         "Последовательность FSEQ вышла бы в"},
        {"two parts on one port",
         R"({"parts": [{"project": "a.prj", "device": {"kind": "com"}},
                       {"project": "b.prj", "device": {"kind": "com"}}]})",
         "Часть 2 («b.prj»): порт COM1 уже занят частью 1 («a.prj»)."},
        {"a part that does not open",
         R"({"parts": [{"project": "none.prj", "device": {"kind": "com"}}]})",
         "Часть 1 («none.prj»): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigFixture files;
        files.project(QStringLiteral("a.prj"), 3, 2);
        files.project(QStringLiteral("b.prj"), 2, 2);
        files.project(QStringLiteral("long.prj"), 3, 12);
        const QString output = files.track.dir.path(QStringLiteral("show.fseq"));
        const Printed p =
            printed(runRenderCommand, {files.rig(c.rig), QStringLiteral("-o"), output});
        EXPECT_EQ(p.status, 1);
        EXPECT_TRUE(p.err.contains(c.message)) << p.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

TEST(RigCommands, AShowRendersToNothingButASequence) {
    ThreeParts show;
    const QString gif = show.files.track.dir.path(QStringLiteral("show.gif"));
    const Printed p = printed(runRenderCommand, {show.rig, QStringLiteral("-o"), gif});
    EXPECT_EQ(p.status, 2);
    EXPECT_FALSE(QFileInfo::exists(gif));
}

TEST(RigCommands, InfoListsThePartsWithTheirDevices) {
    ThreeParts show;
    const Printed p = printed(runInfoCommand, {show.rig});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_EQ(p.out, QStringLiteral(
                         "Частей: 3\n"
                         "Кадров: 5, по 50 мс\n"
                         "Музыка: music/song.wav, сдвиг 0 мс\n"
                         "Вселенная синхронизации: 3\n"
                         "Часть 1: front.prj, каналов 16, кадров 5; Сеть: sACN (E1.31), "
                         "вселенная 2, адреса 3–18\n"
                         "Часть 2: roof/roof.prj, каналов 8, кадров 3; Сеть: sACN (E1.31), "
                         "узел 127.0.0.1, вселенная 1, адреса 497–504\n"
                         "Часть 3: tree.prj, каналов 8, кадров 4; COM контроллер, порт COM2\n"));
}

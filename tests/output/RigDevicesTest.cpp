#include "RigDevices.h"
#include "OutputDevices.h"
#include "RigDocument.h"
#include "RigFixture.h"

#include <gtest/gtest.h>

namespace {

// Four projects to make shows of: a.prj sends 16 channels, b.prj 8 (both for a controller),
// c.prj and d.prj are 8-channel projects for a parallel port.
struct Shows {
    RigFixture files;

    Shows() {
        files.project(QStringLiteral("a.prj"), 3, 10);
        files.project(QStringLiteral("b.prj"), 2, 4);
        files.project(QStringLiteral("c.prj"), 0, 6);
        files.project(QStringLiteral("d.prj"), 0, 6);
    }

    // The outputs of a show of these parts, each `{"project": …, "device": …}`, or the refusal.
    std::optional<RigOutputs> outputs(const QStringList& parts, QString* error,
                                      const QString& top = QString()) {
        const QString json = QStringLiteral("{%1\"parts\": [%2]}").arg(top, parts.join(u','));
        RigDocument rig;
        if (!rig.open(files.rig(json.toUtf8()), error)) {
            ADD_FAILURE() << error->toStdString();
            return std::nullopt;
        }
        return rigOutputs(rig, error);
    }
};

QString part(const char* project, const char* device) {
    return QStringLiteral(R"({"project": "%1", "device": %2})")
        .arg(QLatin1String(project), QLatin1String(device));
}

} // namespace

TEST(RigDevices, TwoPartsOnOneDeviceAndChannelsAreRefusedNamingBoth) {
    const struct {
        const char* name;
        QStringList parts;
        QString message;
    } cases[] = {
        {"one serial port",
         {part("a.prj", R"({"kind": "com", "com": 2})"),
          part("b.prj", R"({"kind": "com", "com": 2})")},
         "Часть 2 («b.prj»): порт COM2 уже занят частью 1 («a.prj»)."},
        {"the serial port left to its default",
         {part("a.prj", R"({"kind": "com"})"), part("b.prj", R"({"kind": "com", "com": 1})")},
         "Часть 2 («b.prj»): порт COM1 уже занят частью 1 («a.prj»)."},
        {"one parallel port by two devices",
         {part("c.prj", R"({"kind": "lpt8"})"),
          part("d.prj", R"({"kind": "lpt16", "lptBase": "378"})")},
         "Часть 2 («d.prj»): параллельный порт 378 уже занят частью 1 («c.prj»)."},
        {"slots of one universe overlapping by one",
         {part("a.prj", R"({"kind": "sacn", "host": "127.0.0.1", "universe": 1})"),
          part("b.prj", R"({"kind": "sacn", "host": "127.0.0.1", "universe": 1, "address": 16})")},
         "Часть 2 («b.prj»): адреса 16–23 вселенной 1 sACN (E1.31) уже заняты частью 1 "
         "(«a.prj»): у неё адреса 1–16."},
        {"a later part inside an earlier one",
         {part("a.prj", R"({"kind": "artnet", "host": "127.0.0.1", "universe": 0, "address": 5})"),
          part("b.prj", R"({"kind": "artnet", "host": "127.0.0.1", "universe": 0, "address": 9})")},
         "Часть 2 («b.prj»): адреса 9–16 вселенной 0 Art-Net уже заняты частью 1 («a.prj»): у неё "
         "адреса 5–20."},
        {"a part without a host sends to every receiver",
         {part("a.prj", R"({"kind": "sacn", "universe": 7})"),
          part("b.prj", R"({"kind": "sacn", "host": "127.0.0.1", "universe": 7})")},
         "Часть 2 («b.prj»): адреса 1–8 вселенной 7 sACN (E1.31) уже заняты частью 1 («a.prj»)"},
        {"the third part against the first",
         {part("a.prj", R"({"kind": "com", "com": 3})"), part("c.prj", R"({"kind": "lpt8"})"),
          part("b.prj", R"({"kind": "com", "com": 3})")},
         "Часть 3 («b.prj»): порт COM3 уже занят частью 1 («a.prj»)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shows shows;
        QString error;
        EXPECT_FALSE(shows.outputs(c.parts, &error));
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
    }
}

TEST(RigDevices, PartsOnTheirOwnWiresOrSlotsShareAShow) {
    const struct {
        const char* name;
        QStringList parts;
    } cases[] = {
        {"two serial ports",
         {part("a.prj", R"({"kind": "com", "com": 1})"),
          part("b.prj", R"({"kind": "com", "com": 2})")}},
        {"two parallel ports",
         {part("c.prj", R"({"kind": "lpt8"})"),
          part("d.prj", R"({"kind": "lpt8", "lptBase": "278"})")}},
        {"slots side by side",
         {part("a.prj", R"({"kind": "sacn", "universe": 1})"),
          part("b.prj", R"({"kind": "sacn", "universe": 1, "address": 17})")}},
        {"one universe at two receivers",
         {part("a.prj", R"({"kind": "sacn", "host": "127.0.0.1", "universe": 1})"),
          part("b.prj", R"({"kind": "sacn", "host": "127.0.0.2", "universe": 1})")}},
        {"one universe number in two protocols",
         {part("a.prj", R"({"kind": "sacn", "host": "127.0.0.1", "universe": 1})"),
          part("b.prj", R"({"kind": "artnet", "host": "127.0.0.1", "universe": 1})")}},
        {"a serial port and a network universe",
         {part("a.prj", R"({"kind": "com", "com": 1})"),
          part("b.prj", R"({"kind": "sacn", "universe": 1})")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shows shows;
        QString error;
        const std::optional<RigOutputs> outputs = shows.outputs(c.parts, &error);
        ASSERT_TRUE(outputs) << error.toStdString();
        EXPECT_EQ(outputs->parts.size(), 2U);
    }
}

TEST(RigDevices, APartsDeviceIsCheckedAsItsRunWouldBe) {
    const struct {
        const char* name;
        QString part;
        QString top;
        QString message;
    } cases[] = {
        {"no kind",
         part("a.prj", R"({"com": 2})"),
         {},
         "Часть 1 («a.prj»): устройство, поле «kind»: не задано"},
        {"an unknown kind",
         part("a.prj", R"({"kind": "dmx"})"),
         {},
         "Часть 1 («a.prj»): устройство, поле «kind»: нужно одно из"},
        {"a universe out of range",
         part("a.prj", R"({"kind": "sacn", "universe": 0})"),
         {},
         "Часть 1 («a.prj»): устройство, поле «universe»: нужно целое число от 1 до 63999"},
        {"the part's own interval",
         part("a.prj", R"({"kind": "com", "intervalMs": 50})"),
         {},
         "Часть 1 («a.prj»): устройство, поле «intervalMs»: задаётся для всего шоу"},
        {"the part's own music",
         part("a.prj", R"({"kind": "com", "music": false})"),
         {},
         "Часть 1 («a.prj»): устройство, поле «music»: задаётся для всего шоу"},
        {"a device that does not play the project's type",
         part("a.prj", R"({"kind": "lpt8"})"),
         {},
         "Часть 1 («a.prj»): Трансляция невозможна т.к. тип проекта не соответствует"},
        {"Art-Net without a node",
         part("a.prj", R"({"kind": "artnet", "universe": 2})"),
         {},
         "Часть 1 («a.prj»): Для Art-Net укажите адрес узла (IP-адрес или имя) в поле «host» "
         "устройства части"},
        {"an interval no device keeps to", part("a.prj", R"({"kind": "com"})"),
         R"("intervalMs": 70, )", "Часть 1 («a.prj»): Время кадра должно быть от 50 до 1000 мс"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shows shows;
        QString error;
        EXPECT_FALSE(shows.outputs({c.part}, &error, c.top));
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
    }
}

TEST(RigDevices, EachPartRunsOnTheShowsIntervalAndTheSacnPartsAreSynchronised) {
    Shows shows;
    QString error;
    const std::optional<RigOutputs> outputs =
        shows.outputs({part("a.prj", R"({"kind": "sacn", "universe": 3, "address": 100})"),
                       part("b.prj", R"({"kind": "sacn", "universe": 1, "priority": 150})"),
                       part("c.prj", R"({"kind": "artnet", "host": "127.0.0.1", "universe": 9})"),
                       part("d.prj", R"({"kind": "com", "com": 4})")},
                      &error, R"("intervalMs": 50, )");
    ASSERT_TRUE(outputs) << error.toStdString();
    ASSERT_EQ(outputs->parts.size(), 4U);
    EXPECT_EQ(outputs->syncUniverse, 4);
    const RigPartOutput& first = outputs->parts[0];
    EXPECT_EQ(first.channels, 16);
    ASSERT_TRUE(first.settings.network);
    EXPECT_EQ(first.settings.network->universe, 3);
    EXPECT_EQ(first.settings.network->startAddress, 100);
    EXPECT_EQ(first.settings.network->syncUniverse, 4);
    EXPECT_EQ(outputs->parts[1].settings.network->priority, 150);
    EXPECT_EQ(outputs->parts[1].settings.network->syncUniverse, 4);
    EXPECT_EQ(outputs->parts[2].settings.network->syncUniverse, 0) << "Art-Net has no sync";
    EXPECT_EQ(outputs->parts[3].settings.ComPort, 4);
    EXPECT_EQ(outputs->parts[3].channels, 8);
    for (const RigPartOutput& p : outputs->parts) {
        EXPECT_EQ(p.settings.intervalMs, 50);
        EXPECT_EQ(p.settings.passes.RepeatCount, 1);
        EXPECT_FALSE(p.settings.passes.LoopForever);
        EXPECT_EQ(p.settings.music, nullptr);
    }
}

TEST(RigDevices, TheSyncUniverseIsTheFirstFreeOneAfterThePartsUniverses) {
    const struct {
        std::vector<int> used;
        int sync;
    } cases[] = {
        {{}, 0},        {{5}, 0},        {{5, 5}, 0},        {{2, 1}, 3},
        {{1, 7, 3}, 8}, {{2, 63999}, 1}, {{1, 2, 63999}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rigSyncUniverse(c.used), c.sync) << ::testing::PrintToString(c.used);
    }
}

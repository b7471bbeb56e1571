// The user reads a sentence of ours first that says what failed and names the port and its
// device, then the system's reason in words.
#include "EnvVar.h"
#include "OutputDevices.h"
#include "PpdevPortIo.h"
#include "Pty.h"
#include "TempDir.h"
#include "TracePortIo.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
// The port is lent as a raw pointer, so it must outlive whatever uses the settings. The serial
// cases pass a null port and are told apart by comPort alone.
SinkSettings settingsOn(PortIo* port, int comPort = 1) {
    SinkSettings s;
    s.port = port;
    s.ComPort = comPort;
    return s;
}

// `ours` opens the text, the device is named after it, and the system's words come last.
void expectOursThenDeviceThenSystem(const QString& text, const QString& ours, const QString& device,
                                    const QString& system) {
    EXPECT_TRUE(text.startsWith(ours)) << text.toStdString();
    // A missing device gives -1 and one that opens the text gives 0, so asking for more than 0
    // rules out both.
    const qsizetype named = text.indexOf(device);
    EXPECT_GT(named, 0) << text.toStdString();
    EXPECT_TRUE(text.endsWith(system)) << text.toStdString();
    // The system's words fill the end of the text, so the size less their length is where they
    // begin; the device has to start before that point.
    EXPECT_LT(named, text.size() - system.size()) << text.toStdString();
}
} // namespace

TEST(DeviceErrorText, DeviceThatCannotBeOpenedIsNamedBeforeTheSystemsWords) {
    TempDir dir;
    const QString parport = dir.path(QStringLiteral("parport9"));
    PpdevPortIo ppdev(parport);
    const QString traceFile = dir.write(QStringLiteral("file"), "x") + QStringLiteral("/trace.txt");
    TracePortIo trace(traceFile);
    const QString tty = dir.path(QStringLiteral("ttyGone"));
    EnvVar com("LUMIVOR_COM10", tty);
    const int lpt8 = outputDeviceIndex(u"lpt8");
    const QString lptOurs = QStringLiteral("Параллельный порт 378 недоступен");

    struct Case {
        const char* what;
        std::unique_ptr<OutputSink> sink;
        QString ours;
        QString device;
        QString system;
    } cases[] = {
        {"ppdev", makeOutputSink(lpt8, settingsOn(&ppdev)), lptOurs, parport,
         QStringLiteral("нет такого файла или папки")},
        {"trace", makeOutputSink(lpt8, settingsOn(&trace)), lptOurs, traceFile,
         QStringLiteral("в пути есть файл на месте папки")},
        {"serial", makeOutputSink(outputDeviceIndex(u"com"), settingsOn(nullptr, 10)),
         QStringLiteral("Ошибка  1 Не удалось открыть порт COM 10 (") + tty + QStringLiteral(")"),
         tty, QStringLiteral("такого порта нет")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.sink->open());
        expectOursThenDeviceThenSystem(c.sink->errorText(), c.ours, c.device, c.system);
    }
}

TEST(DeviceErrorText, ControllerLostDuringTheRunNamesItsPortAndDevice) {
    Pty pty;
    EnvVar com("LUMIVOR_COM9", pty.slavePath());
    std::unique_ptr<OutputSink> sink =
        makeOutputSink(outputDeviceIndex(u"com"), settingsOn(nullptr, 9));
    ASSERT_TRUE(sink->open());
    pty.closeMaster();
    pty.closeSlave();
    bool sent = true;
    // A write may still be accepted just after the other end has gone, so up to ten frames are
    // tried. The loop ends at the first refusal; ten accepted frames fail the test.
    for (int i = 0; i < 10 && sent; ++i) {
        sent = sink->send(FrameValues{});
    }
    ASSERT_FALSE(sent);
    const QString text = sink->errorText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Связь со световым контроллером прервана")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Порт COM 9 (") + pty.slavePath() +
                              QStringLiteral(") не принимает данные: ")))
        << text.toStdString();
}

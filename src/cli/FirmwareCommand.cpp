#include "FirmwareCommand.h"

#include "CliSupport.h"
#include "FirmwareImage.h"
#include "MainModule.h"
#include "ShowSetUp.h"

int runFirmwareCommand(const QStringList& arguments) {
    const QString verb = QStringLiteral("firmware");
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("the image file"), QStringLiteral("OUT.bin"));
    const QCommandLineOption simple(QStringLiteral("simple"), QStringLiteral("simple image"));
    const QCommandLineOption controller(QStringLiteral("controller"),
                                        QStringLiteral("controller image"));
    const QCommandLineOption speed(QStringLiteral("speed"), QStringLiteral("20, 10 or 5 Hz"),
                                   QStringLiteral("HZ"), QStringLiteral("10"));
    parser.addOptions({output, simple, controller, speed});
    if (!cli::parse(parser, verb, arguments)) {
        return cli::UsageError;
    }
    if (!parser.isSet(output) || parser.value(output).isEmpty()) {
        return cli::usageError(verb, QStringLiteral("нужно -o OUT.bin"));
    }
    if (parser.isSet(simple) && parser.isSet(controller)) {
        return cli::usageError(verb, QStringLiteral("--simple и --controller несовместимы"));
    }
    const QStringList speeds = {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")};
    const int speedChoice = static_cast<int>(speeds.indexOf(parser.value(speed)));
    if (speedChoice < 0) {
        return cli::usageError(verb, QStringLiteral("--speed: скорость 20, 10 или 5"));
    }

    ShowProject project(&cli::tell);
    QString error;
    // The firmware holds no music: whatever is wrong with it does not matter here.
    if (!project.open(parser.positionalArguments().first(), ShowParts::Track, &error)) {
        return cli::refuse(error);
    }
    const MainModule& state = project.state();
    FirmwareRequest request;
    request.kind = parser.isSet(simple)       ? FirmwareKind::Simple
                   : parser.isSet(controller) ? FirmwareKind::Controller
                                              : defaultFirmwareKind(state.ProjectType);
    request.speedCode = speedCodeForChoice(speedChoice);
    if (!firmwareKindOffered(request.kind, state.ProjectType)) {
        return cli::refuse(QStringLiteral("Простая прошивка делается только для проектов "
                                          "LPT 8 каналов 2 градации"));
    }
    if (!writeFirmwareFile(parser.value(output), state, request, &error)) {
        return cli::refuse(error);
    }
    return 0;
}

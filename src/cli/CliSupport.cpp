/*
 * Gives the verbs their common way of failing and of reading flags: one line on stderr, then a
 * status the verb can return. Flag parsing reports its own errors, so a caller that gets false
 * only has to return UsageError. Loading a scene's picture leaves the reporting to the caller,
 * through the error text.
 */
#include "CliSupport.h"

#include "CommandLine.h"
#include "FileIo.h"
#include "PictureFile.h"

namespace cli {

int refuse(const QString& text) {
    // Messages of several lines (a damaged file's path and the reason) stay one line here.
    QTextStream(stderr) << "lumivor: " << QString(text).replace(u'\n', u' ') << "\n";
    return Refused;
}

int usageError(const QString& verb, const QString& text) {
    // For the verb play the line starts with "lumivor play: " and ends by pointing to "lumivor
    // play --help".
    const QString program =
        verb.isEmpty() ? QStringLiteral("lumivor") : QStringLiteral("lumivor ") + verb;
    QTextStream(stderr) << program << ": " << text << " (подробнее: " << program << " --help)\n";
    return UsageError;
}

QString quotedFlag(const QString& name) {
    // Qt gives unknown names without dashes: "o" becomes «-o», "width" becomes «--width», and a
    // name that already starts with a dash stays as it is.
    const QString dashes = name.startsWith(u'-') ? QString()
                           : name.size() == 1    ? QStringLiteral("-")
                                                 : QStringLiteral("--");
    return QStringLiteral("«%1%2»").arg(dashes, name);
}

namespace {
// Qt words its parse errors in English; the flag they name is the one between quotes.
QString parseErrorText(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty()) {
        return QStringLiteral("неизвестный флаг %1")
            .arg(quotedFlag(parser.unknownOptionNames().first()));
    }
    const QString qt = parser.errorText();
    const qsizetype open = qt.indexOf(u'\'');
    // Searching from the end keeps an apostrophe inside the argument from cutting the name short.
    const qsizetype close = qt.lastIndexOf(u'\'');
    const QString flag = open >= 0 && close > open ? qt.mid(open + 1, close - open - 1) : QString();
    if (qt.startsWith(QLatin1String("Missing value"))) {
        return QStringLiteral("после %1 нужно значение").arg(quotedFlag(flag));
    }
    // Here the quoted text includes the value: '--keep=3' is cut at the equals sign to --keep.
    if (qt.startsWith(QLatin1String("Unexpected value"))) {
        return QStringLiteral("флаг %1 не принимает значения")
            .arg(quotedFlag(flag.section(u'=', 0, 0)));
    }
    return QStringLiteral("неверные аргументы");
}
} // namespace

bool parseFlags(QCommandLineParser& parser, const QString& verb, const QStringList& arguments) {
    // parse() skips the first element as the program name, and unlike process() it returns on an
    // error instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("lumivor ") + verb} + arguments)) {
        usageError(verb, parseErrorText(parser));
        return false;
    }
    return true;
}

bool parse(QCommandLineParser& parser, const QString& verb, const QStringList& arguments) {
    parser.addPositionalArgument(QStringLiteral("PROJECT.prj"), QStringLiteral("the project"));
    if (!parseFlags(parser, verb, arguments)) {
        return false;
    }
    // addPositionalArgument only describes the argument for Qt's help, so the count has to be
    // checked here.
    if (parser.positionalArguments().size() != 1) {
        usageError(verb, QStringLiteral("нужен один файл проекта"));
        return false;
    }
    return true;
}

bool asksForHelp(const QStringList& arguments) {
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

std::optional<QImage> scenePicture(const QString& named, const QString& scene, QString* error) {
    const QString path = named.isEmpty() ? pictureBeside(scene) : named;
    if (path.isEmpty()) {
        return QImage();
    }
    if (const QString kind = notRegularFile(path); !kind.isEmpty()) {
        *error = QStringLiteral("не удалось прочитать картинку %1: %2").arg(path, kind);
        return std::nullopt;
    }
    PictureReading reading = readPictureFile(path);
    if (reading.picture.isNull()) {
        *error = QStringLiteral("не удалось прочитать картинку %1: %2").arg(path, reading.detail);
        return std::nullopt;
    }
    return std::move(reading.picture);
}

} // namespace cli

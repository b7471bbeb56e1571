#include "CliSupport.h"

#include "CommandLine.h"
#include "FileIo.h"
#include "PictureFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace cli {

void tell(const QString& text) {
    // Messages of several lines (a damaged file's path and the reason) stay one line here.
    QTextStream(stderr) << "lumivor: " << QString(text).replace(u'\n', u' ') << "\n";
}

int refuse(const QString& text) {
    tell(text);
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
    const qsizetype close = qt.lastIndexOf(u'\'');
    const QString flag = open >= 0 && close > open ? qt.mid(open + 1, close - open - 1) : QString();
    if (qt.startsWith(QLatin1String("Missing value"))) {
        return QStringLiteral("после %1 нужно значение").arg(quotedFlag(flag));
    }
    if (qt.startsWith(QLatin1String("Unexpected value"))) {
        return QStringLiteral("флаг %1 не принимает значения")
            .arg(quotedFlag(flag.section(u'=', 0, 0)));
    }
    return QStringLiteral("неверные аргументы");
}

bool isNegativeNumber(const QString& argument) {
    static const QRegularExpression number(QStringLiteral("^-[0-9]+([.,][0-9]+)?$"));
    return number.match(argument).hasMatch();
}

// Whether a flag as typed takes the next argument for its value, as the parser sees it.
bool takesValue(QCommandLineParser& parser, const QString& program, const QString& flag) {
    return !flag.contains(u'=') && !parser.parse({program, flag}) &&
           parser.errorText().startsWith(QLatin1String("Missing value"));
}

// The parser takes "-3" for a flag wherever it stands, while a verb means the number: the flags
// (with their values, "-3" among them) go first and the verb's own arguments, in their order,
// after "--", where the parser takes everything as it is.
QStringList withNegativeNumbers(QCommandLineParser& parser, const QString& program,
                                const QStringList& arguments) {
    if (std::none_of(arguments.begin(), arguments.end(), isNegativeNumber)) {
        return arguments;
    }
    QStringList flags;
    QStringList own;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            own += arguments.mid(i + 1);
            break;
        }
        if (a.size() > 1 && a.startsWith(u'-') && !isNegativeNumber(a)) {
            flags << a;
            if (i + 1 < arguments.size() && takesValue(parser, program, a)) {
                flags << arguments[++i];
            }
        } else {
            own << a;
        }
    }
    return flags + QStringList{QStringLiteral("--")} + own;
}

// The first flag given more than once, by the name it was given under; empty when none is.
// A second value would silently win over the first.
QString repeatedFlag(const QCommandLineParser& parser) {
    const QStringList names = parser.optionNames();
    for (const QString& name : names) {
        if (names.count(name) > 1 || parser.values(name).size() > 1) {
            return name;
        }
    }
    return {};
}
} // namespace

bool parseFlags(QCommandLineParser& parser, const QString& verb, const QStringList& arguments) {
    const QString program = QStringLiteral("lumivor ") + verb;
    const QStringList prepared = withNegativeNumbers(parser, program, arguments);
    if (!parser.parse(QStringList{program} + prepared)) {
        usageError(verb, parseErrorText(parser));
        return false;
    }
    if (const QString twice = repeatedFlag(parser); !twice.isEmpty()) {
        usageError(verb, QStringLiteral("флаг %1 указан дважды").arg(quotedFlag(twice)));
        return false;
    }
    return true;
}

bool parse(QCommandLineParser& parser, const QString& verb, const QStringList& arguments) {
    parser.addPositionalArgument(QStringLiteral("PROJECT.prj"), QStringLiteral("the project"));
    if (!parseFlags(parser, verb, arguments)) {
        return false;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        usageError(verb, files.isEmpty() ? QStringLiteral("нужен файл проекта")
                                         : QStringLiteral("лишний аргумент «%1»: нужен один файл "
                                                          "проекта")
                                               .arg(files[1]));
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

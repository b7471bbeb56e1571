#include "CliSupport.h"

#include "CommandLine.h"
#include "FileIo.h"

#include <QImageReader>

namespace cli {

int refuse(const QString& text) {
    // Messages of several lines (a damaged file's path and the reason) stay one line here.
    QTextStream(stderr) << "lumivor: " << QString(text).replace(u'\n', u' ') << "\n";
    return Refused;
}

int usageError(const QString& verb, const QString& text) {
    QTextStream(stderr) << "lumivor " << verb << ": " << text << " (try --help)\n";
    return UsageError;
}

bool parse(QCommandLineParser& parser, const QString& verb, const QStringList& arguments) {
    parser.addPositionalArgument(QStringLiteral("PROJECT.prj"), QStringLiteral("the project"));
    if (!parser.parse(QStringList{QStringLiteral("lumivor ") + verb} + arguments)) {
        usageError(verb, parser.errorText());
        return false;
    }
    if (parser.positionalArguments().size() != 1) {
        usageError(verb, QStringLiteral("expected one project file"));
        return false;
    }
    return true;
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
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        *error =
            QStringLiteral("не удалось прочитать картинку %1: %2").arg(path, reader.errorString());
        return std::nullopt;
    }
    return picture;
}

} // namespace cli

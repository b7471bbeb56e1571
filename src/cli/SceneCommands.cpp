#include "SceneCommands.h"

#include "AnimationCommand.h"
#include "CliSupport.h"
#include "FileIo.h"
#include "FseqCommand.h"
#include "RigDocument.h"
#include "Scene.h"
#include "SceneRenderer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString hexColor(uint32_t colorValue) {
    return QColor(toRgb(colorValue)).name(QColor::HexRgb).toUpper();
}

// On failure the message has already been printed, flattened to one line, so callers just return
// 1.
std::optional<Scene> loadScene(const QString& path, QTextStream& err) {
    QString error;
    std::optional<Scene> scene = readSceneFile(path, &error);
    if (!scene) {
        err << "lumivor: " << QString(error).replace(u'\n', u' ') << "\n";
    }
    return scene;
}

// Sixteen whole numbers 0..15 separated by commas, channel 1 first.
std::optional<SceneTarget::Frame> parseLevels(const QString& text) {
    // Empty parts are kept by the split, so "1,,2" counts as three, and the empty one then fails
    // as a number.
    const QStringList parts = text.split(u',');
    if (parts.size() != static_cast<qsizetype>(SceneTarget::Frame().size())) {
        return std::nullopt;
    }
    SceneTarget::Frame frame{};
    for (int c = 0; c < parts.size(); ++c) {
        bool ok = false;
        const int v = parts[c].trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 15) {
            return std::nullopt;
        }
        // The range test above makes the narrowing cast lossless. Index 0 is channel 1.
        frame[c] = static_cast<uint8_t>(v);
    }
    return frame;
}

int usage(const QString& why) {
    return cli::usageError(QStringLiteral("render"), why);
}

const QStringList ValueFlags = {QStringLiteral("-o"),        QStringLiteral("--levels"),
                                QStringLiteral("--picture"), QStringLiteral("--interval"),
                                QStringLiteral("--from"),    QStringLiteral("--to"),
                                QStringLiteral("--compress")};

// Why an argument the loop did not take is wrong.
QString strayArgument(const QString& a) {
    // The loop takes such a flag whenever something follows it, so it gets here only as the last
    // argument.
    if (ValueFlags.contains(a)) {
        return QStringLiteral("после %1 нужно значение").arg(cli::quotedFlag(a));
    }
    if (a.startsWith(u'-')) {
        return QStringLiteral("неизвестный флаг %1").arg(cli::quotedFlag(a));
    }
    return QStringLiteral("лишний аргумент «%1»").arg(a);
}

// The image format of a still by its file's ending; nothing for an ending no format has.
const char* stillFormatOf(const QString& path) {
    // Only the text after the last dot counts, in either case: "stage.v2.PNG" is a png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return "PNG";
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        return "JPG";
    }
    if (suffix == QLatin1String("bmp")) {
        return "BMP";
    }
    return nullptr;
}

// The track, or a show of several projects, as a show player's sequence: with nothing of the
// scene.
int renderFseq(const QStringList& inputs, const QStringList& given, const QString& output,
               const std::optional<QString>& compress, QTextStream& out, QTextStream& err) {
    if (inputs.size() != 1) {
        return usage(QStringLiteral("для OUT.fseq нужен только проект или шоу, без сцены"));
    }
    for (const QString& a : given) {
        if (a.startsWith(u'-') && a != QLatin1String("-o") && a != QLatin1String("--compress")) {
            return usage(QStringLiteral("с OUT.fseq флаг %1 не действует").arg(cli::quotedFlag(a)));
        }
    }
    FseqCompression compression = FseqCompression::None;
    if (compress && *compress == QLatin1String("zstd")) {
        compression = FseqCompression::Zstd;
    } else if (compress && *compress != QLatin1String("none")) {
        return usage(QStringLiteral("--compress: нужно none или zstd"));
    }
    return runFseqRender(inputs.first(), output, compression, out, err);
}

} // namespace

int printSceneInfo(const QString& path, QTextStream& out, QTextStream& err) {
    const std::optional<Scene> scene = loadScene(path, err);
    if (!scene) {
        return 1;
    }
    for (int c = 0; c < Scene::Channels; ++c) {
        const SceneChannel& channel = scene->channels[c];
        out << QStringLiteral("Канал %1: точек %2, цвет %3\n")
                   .arg(c + 1)
                   .arg(channel.PointCount)
                   .arg(hexColor(channel.BaseColor));
    }
    out << QStringLiteral("Размер точки: %1\n").arg(scene->PointSize);
    out << QStringLiteral("Цвет фона: %1\n").arg(hexColor(scene->BackgroundColor));
    return 0;
}

int runRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList inputs;
    QString output;
    QString pictureFile;
    bool grid = false;
    std::optional<SceneTarget::Frame> levels;
    AnimationRequest animation;
    std::optional<QString> compress;
    QStringList given;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // A second value would silently win over the first.
        if ((ValueFlags.contains(a) || a == QLatin1String("--grid")) && given.contains(a)) {
            return usage(QStringLiteral("флаг %1 указан дважды").arg(cli::quotedFlag(a)));
        }
        given << a;
        if (a == QLatin1String("-o") && hasValue) {
            output = arguments[++i];
        } else if (a == QLatin1String("--levels") && hasValue) {
            levels = parseLevels(arguments[++i]);
            if (!levels) {
                return usage(QStringLiteral(
                    "--levels: нужно шестнадцать яркостей от 0 до 15 через запятую"));
            }
        } else if (a == QLatin1String("--picture") && hasValue) {
            pictureFile = arguments[++i];
        } else if (a == QLatin1String("--interval") && hasValue) {
            animation.interval = arguments[++i];
        } else if (a == QLatin1String("--from") && hasValue) {
            animation.from = arguments[++i];
        } else if (a == QLatin1String("--to") && hasValue) {
            animation.to = arguments[++i];
        } else if (a == QLatin1String("--compress") && hasValue) {
            compress = arguments[++i];
        } else if (a == QLatin1String("--grid")) {
            grid = true;
        } else if (!a.startsWith(u'-') && inputs.size() < 2) {
            inputs << a;
        } else {
            return usage(strayArgument(a));
        }
    }
    const bool withProject =
        !inputs.isEmpty() && inputs.first().endsWith(QLatin1String(".prj"), Qt::CaseInsensitive);
    const bool withRig = !inputs.isEmpty() && isRigFile(inputs.first());
    const bool toFseq = output.endsWith(QLatin1String(".fseq"), Qt::CaseInsensitive);
    if ((withProject || withRig) && toFseq) {
        return renderFseq(inputs, given, output, compress, out, err);
    }
    if (withRig) {
        return usage(QStringLiteral("шоу из нескольких проектов выводится только в -o OUT.fseq"));
    }
    if (compress) {
        return usage(
            QStringLiteral("--compress действует только с проектом или шоу и -o OUT.fseq"));
    }
    if (withProject) {
        if (inputs.size() != 2 || output.isEmpty()) {
            return usage(QStringLiteral("нужны проект, сцена и -o OUT.gif"));
        }
        if (levels) {
            return usage(QStringLiteral("--levels освещает только картинку сцены, без проекта"));
        }
        animation.project = inputs[0];
        animation.scene = inputs[1];
        animation.output = output;
        animation.picture = pictureFile;
        animation.grid = grid;
        return runAnimationRender(animation, out, err);
    }
    if (inputs.size() != 1 || output.isEmpty()) {
        return usage(QStringLiteral("нужны файл сцены и -o OUT.png"));
    }
    if (!animation.interval.isEmpty() || !animation.from.isEmpty() || !animation.to.isEmpty()) {
        return usage(QStringLiteral("--interval, --from и --to действуют только с проектом"));
    }
    const QString& input = inputs.first();
    const char* format = stillFormatOf(output);
    if (!format) {
        return usage(QStringLiteral("имя файла после -o должно оканчиваться на .png, .jpg "
                                    "или .bmp"));
    }
    const std::optional<Scene> scene = loadScene(input, err);
    if (!scene) {
        return 1;
    }
    QString error;
    const std::optional<QImage> picture = cli::scenePicture(pictureFile, input, &error);
    if (!picture) {
        err << "lumivor: " << error << "\n";
        return 1;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    renderScene(*scene, grid, levels, *picture).save(&buffer, format);
    QString reason;
    if (!saveAtomically(output, bytes, &reason)) {
        err << "lumivor: " << QStringLiteral("не удалось записать %1: %2").arg(output, reason)
            << "\n";
        return 1;
    }
    out << output << "\n";
    return 0;
}

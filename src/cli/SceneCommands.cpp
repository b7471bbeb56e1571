#include "SceneCommands.h"

#include "FileIo.h"
#include "Scene.h"
#include "SceneRenderer.h"

#include <QBuffer>
#include <QTextStream>

namespace {

QString hexColor(uint32_t colorValue) {
    return QColor(toRgb(colorValue)).name(QColor::HexRgb).toUpper();
}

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
    const QStringList parts = text.split(u',');
    if (parts.size() != qsizetype(SceneTarget::Frame().size())) {
        return std::nullopt;
    }
    SceneTarget::Frame frame{};
    for (int c = 0; c < parts.size(); ++c) {
        bool ok = false;
        const int v = parts[c].trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 15) {
            return std::nullopt;
        }
        frame[c] = static_cast<uint8_t>(v);
    }
    return frame;
}

int usage(QTextStream& err, const QString& why) {
    err << "lumivor: " << why
        << " (usage: lumivor render FILE.scn -o OUT.png [--levels V1,...,V16] [--grid])\n";
    return 2;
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
    QString input;
    QString output;
    bool grid = false;
    std::optional<SceneTarget::Frame> levels;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("-o") && i + 1 < arguments.size()) {
            output = arguments[++i];
        } else if (a == QLatin1String("--levels") && i + 1 < arguments.size()) {
            levels = parseLevels(arguments[++i]);
            if (!levels) {
                return usage(err, QStringLiteral("--levels needs sixteen values 0..15"));
            }
        } else if (a == QLatin1String("--grid")) {
            grid = true;
        } else if (!a.startsWith(u'-') && input.isEmpty()) {
            input = a;
        } else {
            return usage(err, QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (input.isEmpty() || output.isEmpty()) {
        return usage(err, QStringLiteral("render needs a scene file and -o OUT.png"));
    }
    const std::optional<Scene> scene = loadScene(input, err);
    if (!scene) {
        return 1;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    renderScene(*scene, grid, levels).save(&buffer, "PNG");
    QString reason;
    if (!saveAtomically(output, png, &reason)) {
        err << "lumivor: " << QStringLiteral("не удалось записать %1: %2").arg(output, reason)
            << "\n";
        return 1;
    }
    out << output << "\n";
    return 0;
}

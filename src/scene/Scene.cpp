#include "Scene.h"

#include "FileIo.h"

#include <QFileInfo>

#include <algorithm>

Scene::Scene() {
    for (int c = 0; c < Channels; ++c) {
        channels[c].BaseColor = DefaultBaseColors[c];
    }
}

void Scene::clearPoints() {
    for (SceneChannel& ch : channels) {
        ch.PointX.fill(0);
        ch.PointY.fill(0);
        ch.PointCount = 0;
    }
}

bool Scene::addPoint(int channel, QPoint at) {
    SceneChannel& ch = channels[channel];
    if (ch.PointCount >= SceneChannel::MaxPoints) {
        return false;
    }
    // The count rises first because points begin at slot 1: the first lands there, and the 254th
    // fills slot 254, the last index of the arrays.
    ++ch.PointCount;
    ch.PointX[ch.PointCount] = static_cast<int16_t>(at.x());
    ch.PointY[ch.PointCount] = static_cast<int16_t>(at.y());
    return true;
}

namespace {

void put16(QByteArray& out, int16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Writes the low byte first: 0x002CF9 goes out as F9 2C 00 00.
void putColor(QByteArray& out, uint32_t color) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((color >> shift) & 0xFF));
    }
}

// A plain char may be signed; without this cast a byte of 0x80 or more would sign-extend and spoil
// the bits joined to it.
uint8_t byteAt(const QByteArray& bytes, int at) {
    return static_cast<uint8_t>(bytes[at]);
}

// FF FF joins to 65535 and the cast makes it -1, so negative coordinates survive the round trip.
int16_t get16(const QByteArray& bytes, int at) {
    return static_cast<int16_t>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

// The fourth byte of a stored colour is not part of the colour: a swatch shows only red, green and
// blue, so that is all a scene keeps and writes back.
uint32_t getColor(const QByteArray& bytes, int at) {
    return uint32_t(byteAt(bytes, at)) | uint32_t(byteAt(bytes, at + 1)) << 8 |
           uint32_t(byteAt(bytes, at + 2)) << 16;
}

} // namespace

QByteArray encodeScene(const Scene& scene) {
    QByteArray out;
    out.reserve(Scene::FileBytes);
    for (const SceneChannel& ch : scene.channels) {
        for (int s = 0; s < SceneChannel::Slots; ++s) {
            put16(out, ch.PointX[s]);
            put16(out, ch.PointY[s]);
        }
        out.append(static_cast<char>(ch.PointCount));
        putColor(out, ch.BaseColor);
    }
    put16(out, scene.PointSize);
    putColor(out, scene.BackgroundColor);
    return out;
}

namespace {
QString wrongSizeText(qint64 size) {
    return QStringLiteral("Файл сцены повреждён: в нём %1 байт, а должно быть %2.")
        .arg(size)
        .arg(Scene::FileBytes);
}
} // namespace

std::optional<Scene> decodeScene(const QByteArray& bytes, QString* error) {
    // A scene is always the same size: one of another size is not a scene, or not all of one.
    if (bytes.size() != Scene::FileBytes) {
        *error = wrongSizeText(bytes.size());
        return std::nullopt;
    }
    Scene scene;
    for (int c = 0; c < Scene::Channels; ++c) {
        const int block = c * Scene::BlockBytes;
        SceneChannel& ch = scene.channels[c];
        for (int s = 0; s < SceneChannel::Slots; ++s) {
            ch.PointX[s] = get16(bytes, block + s * Scene::SlotBytes);
            ch.PointY[s] = get16(bytes, block + s * Scene::SlotBytes + 2);
        }
        const int countAt = block + SceneChannel::Slots * Scene::SlotBytes;
        ch.PointCount = byteAt(bytes, countAt);
        if (ch.PointCount > SceneChannel::MaxPoints) {
            *error = QStringLiteral("Файл сцены повреждён: в канале %1 указано %2 точек "
                                    "(допустимо не более %3).")
                         .arg(c + 1)
                         .arg(ch.PointCount)
                         .arg(SceneChannel::MaxPoints);
            return std::nullopt;
        }
        ch.BaseColor = getColor(bytes, countAt + 1);
    }
    const int trailer = Scene::Channels * Scene::BlockBytes;
    scene.PointSize = std::clamp(get16(bytes, trailer), Scene::MinPointSize, Scene::MaxPointSize);
    scene.BackgroundColor = getColor(bytes, trailer + 2);
    return scene;
}

std::optional<Scene> readSceneFile(const QString& path, QString* error) {
    // One byte past the scene is enough to tell a longer file, however long, which is then
    // named by its whole size.
    const auto decode = [&path](const QByteArray& bytes, QString* reason) -> std::optional<Scene> {
        if (bytes.size() > Scene::FileBytes) {
            *reason = wrongSizeText(QFileInfo(path).size());
            return std::nullopt;
        }
        return decodeScene(bytes, reason);
    };
    return readFileAs(path, Scene::FileBytes + 1, QStringLiteral("сцены"), decode, error);
}

bool writeSceneFile(const QString& path, const Scene& scene, QString* error) {
    QString reason;
    if (!saveAtomically(path, encodeScene(scene), &reason)) {
        *error = QStringLiteral("Не удалось сохранить сцену в файл %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One lamp channel of a scene: the places of its lamps on the picture and its full-brightness
// colour. Slots 1..PointCount are the points, in the order they were placed; slot 0 is never a
// point but is carried through the file like the others.
struct SceneChannel {
    static constexpr int Slots = 255;
    static constexpr int MaxPoints = 254;

    std::array<int16_t, Slots> PointX{};
    std::array<int16_t, Slots> PointY{};
    uint8_t PointCount = 0;
    uint32_t BaseColor = 0; // 0x00BBGGRR
};

// The scene held by the scene editor: what its file stores.
struct Scene {
    static constexpr int Channels = 16;
    static constexpr int16_t MinPointSize = 5;
    static constexpr int16_t MaxPointSize = 30;
    static constexpr int16_t DefaultPointSize = 15;
    static constexpr uint32_t DefaultBackground = 0x808080;
    static constexpr uint32_t DefaultBaseColors[Channels] = {
        0x002CF9, 0x1B70FE, 0x40BCFF, 0x00FFFF, 0x60FFD8, 0x40FF5C, 0xA9FF40, 0xFBFF40,
        0xFFC140, 0xFF5C40, 0xFF4066, 0xFF40BC, 0xFB40FF, 0x250AC2, 0x6240FF, 0x8470F8};

    // The file: 16 blocks of 255 slots (X, Y), a count byte and a colour, then the trailer.
    static constexpr int SlotBytes = 4;
    static constexpr int BlockBytes = SceneChannel::Slots * SlotBytes + 1 + 4;
    static constexpr int FileBytes = Channels * BlockBytes + 2 + 4;

    Scene();

    std::array<SceneChannel, Channels> channels;
    int16_t PointSize = DefaultPointSize;
    uint32_t BackgroundColor = DefaultBackground;

    // Empties every channel, slot 0 and the slots above the count included; colours and sizes stay.
    void clearPoints();
    // Appends a point to a channel (index 0..15); false when the channel already holds the most
    // points it can.
    bool addPoint(int channel, QPoint at);
};

// Colour values are 0x00BBGGRR (red in the low byte); the drawing works in Qt's 0xAARRGGBB.
constexpr QRgb toRgb(uint32_t colorValue) {
    return qRgb(colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF);
}
inline uint32_t toColorValue(const QColor& color) {
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

QByteArray encodeScene(const Scene& scene);
// Reads a whole scene or nothing: a file shorter than a scene or a channel with more points than
// a channel can hold is refused with the reason in `error`. Bytes past the scene are ignored; a
// point size outside 5..30 is brought into that range.
std::optional<Scene> decodeScene(const QByteArray& bytes, QString* error);

std::optional<Scene> readSceneFile(const QString& path, QString* error);
bool writeSceneFile(const QString& path, const Scene& scene, QString* error);

#pragma once

#include "FrameEncoding.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct MainModule;

// The two kinds of image: one byte of on/off bits per frame for automata that play straight
// from a ROM, or a 7-byte header and frames in the encoding of the device type for automata with
// their own controller.
enum class FirmwareKind : uint8_t { Simple = 0, Controller = 1 };

// The header's frame count has 16 bits.
constexpr int MaxControllerFrames = 65535;
constexpr int ControllerHeaderSize = 7;

// Speed bits of the header for the three speed choices (20, 10 and 5 frames a second).
constexpr uint8_t speedCodeForChoice(int index) {
    return static_cast<uint8_t>(index * 16);
}
constexpr uint8_t DefaultSpeedCode = 16;

FirmwareKind defaultFirmwareKind(uint8_t projectType);
bool firmwareKindOffered(FirmwareKind kind, uint8_t projectType);
int recordSize(FirmwareKind kind, uint8_t projectType);
// Bytes of the image of a track of `frames` frames.
qint64 firmwareSize(FirmwareKind kind, uint8_t projectType, qint64 frames);
uint8_t configurationByte(uint8_t projectType, uint8_t speedCode);
void appendRecord(QByteArray& out, FirmwareKind kind, uint8_t projectType, const FrameValues& v);

struct FirmwareRequest {
    FirmwareKind kind = FirmwareKind::Simple;
    uint8_t speedCode = DefaultSpeedCode;
};

// The whole image of the project's track, or nothing and a Russian text saying why: an empty
// track, a track too long for the header, an effect file that cannot be read.
std::optional<QByteArray> buildFirmware(const MainModule& state, const FirmwareRequest& request,
                                        QString* error);
// Builds and writes atomically: a failed build or write leaves the file that was there as it was.
bool writeFirmwareFile(const QString& path, const MainModule& state, const FirmwareRequest& request,
                       QString* error);

extern const char* const EmptyTrackText;

#include "FirmwareImage.h"

#include "FileIo.h"
#include "MainModule.h"
#include "NumberText.h"
#include "TrackStepper.h"

const char* const EmptyTrackText = "Трек пуст и выводить нечего!";

FirmwareKind defaultFirmwareKind(uint8_t projectType) {
    return projectType == 0 ? FirmwareKind::Simple : FirmwareKind::Controller;
}

// Project type 0 alone may choose between the two kinds; the others get the controller only.
bool firmwareKindOffered(FirmwareKind kind, uint8_t projectType) {
    return kind == FirmwareKind::Controller || projectType == 0;
}

// Sizes 4 and 8 hold two channels a byte, so 8 and 16 channels; sizes 1 and 2 are filled from
// channelBits(). The simple kind takes one byte whatever the project type.
int recordSize(FirmwareKind kind, uint8_t projectType) {
    if (kind == FirmwareKind::Simple) {
        return 1;
    }
    switch (projectType) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 8;
    }
}

qint64 firmwareSize(FirmwareKind kind, uint8_t projectType, qint64 frames) {
    const qint64 header = kind == FirmwareKind::Controller ? ControllerHeaderSize : 0;
    return frames * recordSize(kind, projectType) + header;
}

// The type has only the top two bits, so types above 3 share the code 3. Type 2 with speed code
// 0x10 gives 0x80 | 0x10 = 0x90; speed bits outside 0x30 are dropped.
uint8_t configurationByte(uint8_t projectType, uint8_t speedCode) {
    const uint8_t typeBits = projectType > 3 ? 3 : projectType;
    return static_cast<uint8_t>((typeBits << 6) | (speedCode & 0x30));
}

void appendRecord(QByteArray& out, FirmwareKind kind, uint8_t projectType, const FrameValues& v) {
    const int size = recordSize(kind, projectType);
    if (size <= 2) {
        out.append(static_cast<char>(channelBits(v, 1)));
        if (size == 2) {
            out.append(static_cast<char>(channelBits(v, 9)));
        }
        return;
    }
    // Here k counts channels, not bytes: for size 4 it runs 0, 2, 4, 6 and packs v[0] to v[7] in
    // pairs.
    for (size_t k = 0; k < static_cast<size_t>(size) * 2; k += 2) {
        out.append(static_cast<char>(PackNibbles(v[k], v[k + 1])));
    }
}

std::optional<QByteArray> buildFirmware(const MainModule& state, const FirmwareRequest& request,
                                        QString* error) {
    if (state.TrackCount == 0) {
        *error = QString::fromUtf8(EmptyTrackText);
        return std::nullopt;
    }
    const bool controller = request.kind == FirmwareKind::Controller;
    const auto tooLong = [](int frames) {
        return QStringLiteral("Трек слишком длинный для прошивки контроллера: %1, а в заголовке "
                              "помещается не более %2.")
            .arg(countText(frames, CountUnit::Frame))
            .arg(MaxControllerFrames);
    };
    if (controller && state.TrackFrames > MaxControllerFrames) {
        *error = tooLong(state.TrackFrames);
        return std::nullopt;
    }
    QByteArray image;
    image.reserve(firmwareSize(request.kind, state.ProjectType, std::max(0, state.TrackFrames)));
    if (controller) {
        image.append("\x00\x40\x80\xFF", 4);
        image.append(static_cast<char>(configurationByte(state.ProjectType, request.speedCode)));
        image.append(2, '\0'); // the frame count, set below to the records actually written
    }
    // The whole track is walked, so that an effect that cannot be read is never silently left
    // out of the image, even when the track's total no longer matches the files.
    TrackStepper stepper(state);
    int written = 0;
    for (TrackStepper::Step step = stepper.next(); step.status != TrackStepper::Status::End;
         step = stepper.next()) {
        if (step.status == TrackStepper::Status::Error) {
            *error = stepper.errorText();
            return std::nullopt;
        }
        appendRecord(image, request.kind, state.ProjectType, step.values);
        ++written;
    }
    if (controller) {
        if (written > MaxControllerFrames) {
            *error = tooLong(written);
            return std::nullopt;
        }
        // The header states what the image really holds: a larger count would make the
        // automaton play past the end of the image.
        image[5] = static_cast<char>(written >> 8);
        image[6] = static_cast<char>(written & 0xFF);
    }
    return image;
}

bool writeFirmwareFile(const QString& path, const MainModule& state, const FirmwareRequest& request,
                       QString* error) {
    // The image is built completely before the file is touched, so a track that cannot be read
    // leaves an earlier file at `path` as it was.
    const std::optional<QByteArray> image = buildFirmware(state, request, error);
    if (!image) {
        return false;
    }
    QString reason;
    if (!saveAtomically(path, *image, &reason)) {
        *error = QStringLiteral("Не удалось записать прошивку в файл %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

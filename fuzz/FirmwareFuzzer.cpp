// Feeds the firmware builder a fuzzed project whose track stands on fuzzed effect files. The input
// is the project file, then the effect files, each part introduced by the line "@@". The track's
// paths are taken to files of a scratch folder, one file for each different path in order of
// first use, so a fuzzed path never reaches a real file; a path beyond the parts given has no
// file at all. An image is built only when every effect reads, it then holds exactly the frames
// of the effects in track order, and otherwise the builder names the file that failed.
#include "Effect.h"
#include "FirmwareImage.h"
#include "MainModule.h"
#include "ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
constexpr char Separator[] = "\n@@\n";

QList<QByteArray> splitParts(const QByteArray& bytes) {
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf(Separator, from);
        if (at < 0) {
            parts << bytes.mid(from);
            return parts;
        }
        parts << bytes.mid(from, at - from);
        from = at + qsizetype(sizeof Separator) - 1;
    }
}

const QTemporaryDir& scratch() {
    static const QTemporaryDir dir;
    if (!dir.isValid()) {
        std::abort();
    }
    return dir;
}

void clearScratch() {
    QDir dir(scratch().path());
    for (const QString& name : dir.entryList(QDir::Files)) {
        dir.remove(name);
    }
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// What the image must be, worked out from the effects themselves rather than the track's walk.
std::optional<QByteArray> expectedImage(const MainModule& state, const FirmwareRequest& request,
                                        QString* failedPath) {
    QByteArray records;
    qint64 frames = 0;
    for (int i = 1; i <= state.TrackCount; ++i) {
        const QString& path = state.TrackPaths[static_cast<size_t>(i)];
        QString error;
        const std::optional<Effect> effect = readEffectFile(path, &error);
        if (!effect) {
            *failedPath = path;
            return std::nullopt;
        }
        for (int f = 1; f <= effect->FrameCount(); ++f) {
            appendRecord(records, request.kind, state.ProjectType, effect->frame(f));
        }
        frames += effect->FrameCount();
    }
    if (request.kind == FirmwareKind::Simple) {
        return records;
    }
    QByteArray header("\x00\x40\x80\xFF", 4);
    header.append(static_cast<char>(configurationByte(state.ProjectType, request.speedCode)));
    header.append(static_cast<char>((frames >> 8) & 0xFF));
    header.append(static_cast<char>(frames & 0xFF));
    return header + records;
}

void buildAndCheck(const MainModule& state, const FirmwareRequest& request) {
    QString error;
    const std::optional<QByteArray> image = buildFirmware(state, request, &error);
    check(image.has_value() == error.isEmpty());
    if (state.TrackCount == 0) {
        check(!image && error == QString::fromUtf8(EmptyTrackText));
        return;
    }
    QString failedPath;
    const std::optional<QByteArray> expected = expectedImage(state, request, &failedPath);
    if (!expected) {
        check(!image && error.contains(failedPath));
        return;
    }
    const qint64 frames =
        (expected->size() - (request.kind == FirmwareKind::Controller ? ControllerHeaderSize : 0)) /
        recordSize(request.kind, state.ProjectType);
    if (request.kind == FirmwareKind::Controller && frames > MaxControllerFrames) {
        check(!image);
        return;
    }
    check(image && *image == *expected &&
          image->size() == firmwareSize(request.kind, state.ProjectType, frames));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts =
        splitParts(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString error;
    std::optional<ProjectData> project = decodeProject(parts.front(), &error);
    if (!project) {
        return 0;
    }
    clearScratch();
    QHash<QString, QString> fileOfPath;
    for (QString& path : project->trackPaths) {
        auto known = fileOfPath.constFind(path);
        if (known == fileOfPath.constEnd()) {
            const qsizetype n = fileOfPath.size();
            const QString file = scratch().filePath(QStringLiteral("e%1.eff").arg(n));
            if (n + 1 < parts.size()) {
                QFile out(file);
                check(out.open(QIODevice::WriteOnly) &&
                      out.write(parts[n + 1]) == parts[n + 1].size());
            }
            known = fileOfPath.insert(path, file);
        }
        path = *known;
    }
    MainModule state;
    project->applyTo(state);
    for (const FirmwareKind kind : {FirmwareKind::Simple, FirmwareKind::Controller}) {
        for (const int speed : {0, 2}) {
            buildAndCheck(state, {kind, speedCodeForChoice(speed)});
        }
    }
    return 0;
}

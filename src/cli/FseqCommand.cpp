#include "FseqCommand.h"

#include "DmxUniverse.h"
#include "FileIo.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "ShowExport.h"
#include "TrackStepper.h"

#include <QDateTime>
#include <QTextStream>

namespace {

int refuse(QTextStream& err, const QString& why) {
    err << "lumivor: " << QString(why).replace(u'\n', u' ') << "\n";
    return 1;
}

} // namespace

std::optional<FseqSequence> showSequence(const MainModule& state, const QString& musicFile,
                                         QString* error) {
    FseqSequence sequence;
    const int used = deviceType(state.ProjectType).channels;
    const DmxLevels levels = dmxLevelsFor(state.ProjectType);
    sequence.channels = fseqChannelsFor(used);
    // The track's own frame: the time an export shows a frame unless told otherwise.
    sequence.stepMs = static_cast<uint8_t>(ExportSettings{}.interval);
    sequence.media = musicFile.isEmpty() ? QString() : fileNameOf(musicFile);
    sequence.data.reserve(static_cast<size_t>(std::max(state.TrackFrames, 0)) * sequence.channels);
    TrackStepper stepper(state);
    for (;;) {
        const TrackStepper::Step step = stepper.next();
        if (step.status == TrackStepper::Status::Error) {
            *error = stepper.errorText();
            return std::nullopt;
        }
        if (step.status == TrackStepper::Status::End) {
            return sequence;
        }
        for (uint32_t k = 0; k < sequence.channels; ++k) {
            sequence.data.push_back(static_cast<int>(k) < used ? dmxLevel(step.values[k], levels)
                                                               : 0);
        }
    }
}

int runFseqRender(const QString& project, const QString& output, FseqCompression compression,
                  QTextStream& out, QTextStream& err) {
    MainModule state;
    ProjectDocument document(state);
    QString error;
    QString notice;
    if (!document.open(project, &error, &notice)) {
        return refuse(err, error);
    }
    if (state.TrackFrames <= 0) {
        return refuse(err, QStringLiteral("Трек пуст и выводить нечего!"));
    }
    // A damaged sidecar or missing music is told; the sequence is made all the same, as the
    // project opens without them, and the player is told the music's name it is to be given.
    if (!notice.isEmpty()) {
        err << "lumivor: " << notice.replace(u'\n', u' ') << "\n";
    }
    const std::optional<ProjectMusic>& music = document.music().music();
    const std::optional<FseqSequence> sequence =
        showSequence(state, music ? music->file : QString(), &error);
    if (!sequence) {
        return refuse(err, error);
    }
    const uint64_t id = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()) * 1000;
    const QByteArray bytes = fseqFileBytes(*sequence, compression, id, &error);
    if (bytes.isEmpty()) {
        return refuse(err, error);
    }
    QString reason;
    if (!saveAtomically(output, bytes, &reason)) {
        return refuse(err, QStringLiteral("не удалось записать %1: %2").arg(output, reason));
    }
    out << output << "\n";
    return 0;
}

int printFseqInfo(const QString& path, QTextStream& out, QTextStream& err) {
    // The whole file, since the header is checked against the frames that follow it.
    constexpr qint64 Largest = qint64{1} << 32;
    QString error;
    const std::optional<FseqInfo> info =
        readFileAs(path, Largest, QStringLiteral("FSEQ"), readFseqInfo, &error);
    if (!info) {
        return refuse(err, error);
    }
    out << QStringLiteral("FSEQ %1.%2\n").arg(info->majorVersion).arg(info->minorVersion);
    out << QStringLiteral("Каналов: %1\n").arg(info->channels);
    out << QStringLiteral("Кадров: %1\n").arg(info->frames);
    out << QStringLiteral("Шаг: %1 мс\n").arg(info->stepMs);
    out << QStringLiteral("Сжатие: %1").arg(fseqCompressionName(info->compressionType));
    if (info->compressionType != 0) {
        out << QStringLiteral(", блоков %1").arg(info->blocks);
    }
    out << "\n";
    if (!info->media.isEmpty()) {
        out << QStringLiteral("Музыка: %1\n").arg(info->media);
    }
    return 0;
}

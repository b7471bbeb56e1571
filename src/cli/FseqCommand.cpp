#include "FseqCommand.h"

#include "DmxUniverse.h"
#include "FileIo.h"
#include "MainModule.h"
#include "OutputDevices.h"
#include "ProjectDocument.h"
#include "RigDocument.h"
#include "ShowExport.h"
#include "TrackStepper.h"

#include <QDateTime>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

int refuse(QTextStream& err, const QString& why) {
    err << "lumivor: " << QString(why).replace(u'\n', u' ') << "\n";
    return 1;
}

// The levels of every frame of the track written into the sequence's frames from `firstSlot`
// on, as DMX sends them; frames are added while the track goes on, and the slots of other
// channels are left as they are. False with the reason naming the file when an effect cannot
// be read.
bool layTrack(const MainModule& state, uint32_t firstSlot, FseqSequence& sequence, QString* error) {
    const int used = deviceType(state.ProjectType).channels;
    const DmxLevels levels = dmxLevelsFor(state.ProjectType);
    TrackStepper stepper(state);
    for (size_t frame = 0;; ++frame) {
        const TrackStepper::Step step = stepper.next();
        if (step.status == TrackStepper::Status::Error) {
            *error = stepper.errorText();
            return false;
        }
        if (step.status == TrackStepper::Status::End) {
            return true;
        }
        const size_t at = frame * sequence.channels + firstSlot;
        if (sequence.data.size() < (frame + 1) * sequence.channels) {
            sequence.data.resize((frame + 1) * sequence.channels);
        }
        for (int k = 0; k < used; ++k) {
            sequence.data[at + static_cast<size_t>(k)] = dmxLevel(step.values[k], levels);
        }
    }
}

// Frame data larger than this is no show a player keeps: a part put in a universe numbered in
// the thousands would make every frame megabytes of dark slots.
constexpr size_t LargestData = size_t{256} << 20;
constexpr uint32_t UniverseSlots = std::tuple_size_v<DmxSlots>;

// The slot from which `part` is laid, counting from 0 at universe 1's first; a serial or
// parallel part goes in its own universe from `nextFree` on.
uint32_t firstSlotOf(const RigPartOutput& part, int& nextFree) {
    const std::optional<NetworkProtocol> protocol = outputDevices()[part.device.device].network;
    if (!protocol) {
        return static_cast<uint32_t>(nextFree++ - 1) * UniverseSlots;
    }
    // Art-Net counts its universes from 0: its universe 0 is the sequence's first.
    const int universe = part.device.universe + (*protocol == NetworkProtocol::ArtNet ? 1 : 0);
    return static_cast<uint32_t>(universe - 1) * UniverseSlots +
           static_cast<uint32_t>(part.device.address - 1);
}

} // namespace

std::optional<std::vector<uint32_t>> rigFirstSlots(const RigDocument& rig,
                                                   const RigOutputs& outputs, QString* error) {
    int nextFree = 1;
    for (const RigPartOutput& part : outputs.parts) {
        if (const std::optional<NetworkProtocol> p = outputDevices()[part.device.device].network) {
            nextFree =
                std::max(nextFree, part.device.universe + (*p == NetworkProtocol::ArtNet ? 2 : 1));
        }
    }
    std::vector<uint32_t> starts;
    for (size_t i = 0; i < outputs.parts.size(); ++i) {
        starts.push_back(firstSlotOf(outputs.parts[i], nextFree));
        const uint32_t end = starts[i] + static_cast<uint32_t>(outputs.parts[i].channels);
        for (size_t j = 0; j < i; ++j) {
            const uint32_t otherEnd = starts[j] + static_cast<uint32_t>(outputs.parts[j].channels);
            if (starts[i] < otherEnd && starts[j] < end) {
                // Parts the devices keep apart by their receivers or protocols meet in the one
                // row of channels a sequence has.
                *error = rig.partTitle(static_cast<int>(i)) +
                         QStringLiteral(": в FSEQ её каналы %1–%2 легли бы на каналы %3–%4 "
                                        "части %5 («%6»)")
                             .arg(starts[i] + 1)
                             .arg(end)
                             .arg(starts[j] + 1)
                             .arg(otherEnd)
                             .arg(j + 1)
                             .arg(rig.file().parts[j].project);
                return std::nullopt;
            }
        }
    }
    return starts;
}

std::optional<FseqSequence> rigSequence(const RigDocument& rig, const RigOutputs& outputs,
                                        QString* error) {
    const std::optional<std::vector<uint32_t>> starts = rigFirstSlots(rig, outputs, error);
    if (!starts) {
        return std::nullopt;
    }
    if (rig.file().intervalMs > std::numeric_limits<uint8_t>::max()) {
        *error = QStringLiteral("Шаг кадра в FSEQ не длиннее 255 мс, а у шоу %1 мс.")
                     .arg(rig.file().intervalMs);
        return std::nullopt;
    }
    uint32_t used = 0;
    for (size_t i = 0; i < starts->size(); ++i) {
        used = std::max(used, (*starts)[i] + static_cast<uint32_t>(outputs.parts[i].channels));
    }
    FseqSequence sequence;
    sequence.channels = fseqChannelsFor(static_cast<int>(used));
    sequence.stepMs = static_cast<uint8_t>(rig.file().intervalMs);
    sequence.media = rig.file().music.isEmpty() ? QString() : fileNameOf(rig.musicPath());
    const size_t frames = static_cast<size_t>(std::max(rig.frames(), 0));
    if (frames * sequence.channels > LargestData) {
        *error = QStringLiteral("Последовательность FSEQ вышла бы в %1 МБ: каналы частей лежат "
                                "до вселенной %2. Дайте частям вселенные с меньшими номерами.")
                     .arg(frames * sequence.channels >> 20)
                     .arg((used + UniverseSlots - 1) / UniverseSlots);
        return std::nullopt;
    }
    // A part that has ended stays dark while the others play on.
    sequence.data.assign(frames * sequence.channels, 0);
    for (int i = 0; i < rig.partCount(); ++i) {
        if (!layTrack(rig.project(i), (*starts)[static_cast<size_t>(i)], sequence, error)) {
            *error = rig.partTitle(i) + QStringLiteral(": ") + *error;
            return std::nullopt;
        }
    }
    return sequence;
}

std::optional<FseqSequence> showSequence(const MainModule& state, const QString& musicFile,
                                         QString* error) {
    FseqSequence sequence;
    sequence.channels = fseqChannelsFor(deviceType(state.ProjectType).channels);
    // The track's own frame: the time an export shows a frame unless told otherwise.
    sequence.stepMs = static_cast<uint8_t>(ExportSettings{}.interval);
    sequence.media = musicFile.isEmpty() ? QString() : fileNameOf(musicFile);
    sequence.data.reserve(static_cast<size_t>(std::max(state.TrackFrames, 0)) * sequence.channels);
    if (!layTrack(state, 0, sequence, error)) {
        return std::nullopt;
    }
    return sequence;
}

namespace {

int writeSequence(const FseqSequence& sequence, const QString& output, FseqCompression compression,
                  QTextStream& out, QTextStream& err) {
    QString error;
    const uint64_t id = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()) * 1000;
    const QByteArray bytes = fseqFileBytes(sequence, compression, id, &error);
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

int runRigFseqRender(const QString& path, const QString& output, FseqCompression compression,
                     QTextStream& out, QTextStream& err) {
    RigDocument rig;
    QString error;
    if (!rig.open(path, &error)) {
        return refuse(err, error);
    }
    const std::optional<RigOutputs> outputs = rigOutputs(rig, &error);
    if (!outputs) {
        return refuse(err, error);
    }
    const std::optional<FseqSequence> sequence = rigSequence(rig, *outputs, &error);
    if (!sequence) {
        return refuse(err, error);
    }
    return writeSequence(*sequence, output, compression, out, err);
}

} // namespace

int runFseqRender(const QString& project, const QString& output, FseqCompression compression,
                  QTextStream& out, QTextStream& err) {
    if (isRigFile(project)) {
        return runRigFseqRender(project, output, compression, out, err);
    }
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
    return writeSequence(*sequence, output, compression, out, err);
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

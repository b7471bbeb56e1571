#include "ProjectFile.h"

#include "FileIo.h"
#include "MainModule.h"
#include "ProjectFiles.h"
#include "StoredPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ProjectData ProjectData::fromState(const MainModule& state) {
    ProjectData project;
    project.type = state.ProjectType;
    for (int k = 1; k <= state.ManagerCount; ++k) {
        project.managerPaths << state.ManagerPaths[k];
    }
    for (int k = 1; k <= state.TrackCount; ++k) {
        project.trackPaths << state.TrackPaths[k];
    }
    return project;
}

namespace {
void fillSlots(const QStringList& paths, uint8_t& count, MainModule::PathSlots& pathSlots,
               MainModule::PathSlots& nameSlots) {
    // The count is one byte, so a list may hold at most 255 paths, which is also the most that
    // readPaths can return.
    count = static_cast<uint8_t>(paths.size());
    // Runs over all slots, not just the used ones: with two paths, slots 3 to 256 are emptied, so
    // nothing of the previous project stays behind. Slot k takes list entry k - 1.
    for (int k = 1; k < MainModule::SlotCount; ++k) {
        const QString path = k <= paths.size() ? paths[k - 1] : QString();
        pathSlots[k] = path;
        nameSlots[k] = fileNameOf(path);
    }
}
} // namespace

void ProjectData::applyTo(MainModule& state) const {
    state.ProjectType = type;
    fillSlots(managerPaths, state.ManagerCount, state.ManagerPaths, state.ManagerNames);
    fillSlots(trackPaths, state.TrackCount, state.TrackPaths, state.TrackNames);
    state.TrackFrames = 0;
}

namespace {
QByteArray numberLine(qsizetype value) {
    return ' ' + QByteArray::number(value) + " \r\n";
}
void appendPaths(QByteArray& out, const QStringList& paths) {
    out += numberLine(paths.size());
    for (const QString& path : paths) {
        out += QFile::encodeName(path) + "\r\n";
    }
}

// Hands out the lines of a project file one by one, counting them for the error texts.
class LineReader {
public:
    explicit LineReader(const QByteArray& bytes) : m_bytes(bytes) {}

    // Gives the next line without its ending, or nothing at the end of the bytes. A last line
    // without an ending still counts, and an ending at the very end does not open one more empty
    // line.
    std::optional<QByteArray> next() {
        if (m_pos >= m_bytes.size()) {
            return std::nullopt;
        }
        qsizetype end = m_pos;
        while (end < m_bytes.size() && m_bytes[end] != '\r' && m_bytes[end] != '\n') {
            ++end;
        }
        QByteArray line = m_bytes.mid(m_pos, end - m_pos);
        m_pos = end;
        // CR and LF are skipped separately, at most one of each and in this order, so CR LF counts
        // as one ending while two LFs enclose an empty line.
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\r') {
            ++m_pos;
        }
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
            ++m_pos;
        }
        ++m_number;
        return line;
    }
    int number() const { return m_number; }

private:
    // Only a reference is kept, so the bytes must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    int m_number = 0;
};

QString damaged(int line, const QString& what) {
    return QStringLiteral("Файл проекта повреждён: строка %1 — %2.").arg(line).arg(what);
}

std::optional<uint8_t> readNumber(LineReader& lines, const QString& what, QString* error) {
    const std::optional<QByteArray> line = lines.next();
    // next() does not count a line it could not give, so the error adds 1 to name the line where
    // the number was expected.
    if (!line) {
        *error = damaged(lines.number() + 1, QStringLiteral("файл кончился, а ждали ") + what);
        return std::nullopt;
    }
    const QByteArray digits = line->trimmed();
    // Only digits may remain after trimming, so "+5" and "-1" are refused although toInt would
    // take them. "300" fails the 255 check, and a number too long for an int clears ok.
    bool ok = !digits.isEmpty();
    for (char c : digits) {
        ok = ok && c >= '0' && c <= '9';
    }
    const int value = ok ? digits.toInt(&ok) : 0;
    if (!ok || value > 255) {
        *error = damaged(lines.number(), what + QStringLiteral(" от 0 до 255, а в ней «") +
                                             QString::fromLocal8Bit(*line) + QStringLiteral("»"));
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

std::optional<QStringList> readPaths(LineReader& lines, const QString& count, QString* error) {
    const std::optional<uint8_t> n = readNumber(lines, count, error);
    if (!n) {
        return std::nullopt;
    }
    QStringList paths;
    for (int k = 0; k < *n; ++k) {
        const std::optional<QByteArray> line = lines.next();
        // An empty line has already been counted by next() and a missing one has not, hence the
        // different line number in the error.
        if (!line || line->isEmpty()) {
            *error = damaged(lines.number() + (line ? 0 : 1),
                             QStringLiteral("нет пути к эффекту %1 из %2").arg(k + 1).arg(*n));
            return std::nullopt;
        }
        paths << QFile::decodeName(*line);
    }
    return paths;
}
} // namespace

// Type 1 with one manager path and an empty track gives the lines " 1 ", " 1 ", the path and " 0
// ".
QByteArray encodeProject(const ProjectData& project) {
    QByteArray out = numberLine(project.type);
    appendPaths(out, project.managerPaths);
    appendPaths(out, project.trackPaths);
    return out;
}

std::optional<ProjectData> decodeProject(const QByteArray& bytes, QString* error) {
    LineReader lines(bytes);
    const std::optional<uint8_t> type = readNumber(lines, QStringLiteral("тип устройства"), error);
    if (!type) {
        return std::nullopt;
    }
    std::optional<QStringList> manager =
        readPaths(lines, QStringLiteral("число эффектов менеджера"), error);
    if (!manager) {
        return std::nullopt;
    }
    std::optional<QStringList> track =
        readPaths(lines, QStringLiteral("число эффектов трека"), error);
    if (!track) {
        return std::nullopt;
    }
    return ProjectData{*type, std::move(*manager), std::move(*track)};
}

bool saveProjectFile(const QString& path, const ProjectData& project, QString* error) {
    return saveAtomically(path, encodeProject(project), error);
}

std::optional<ProjectData> readProjectFile(const QString& path, QString* error) {
    // The largest sensible project is two lists of 255 paths; a file far beyond that is not one.
    constexpr qint64 Limit = 4 * 1024 * 1024;
    const QString kind = QStringLiteral("проекта");
    if (QString wrong = wrongKindText(path, nullptr, kind); !wrong.isEmpty()) {
        *error = std::move(wrong);
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readFileStart(path, Limit + 1, kind, error);
    if (!bytes) {
        return std::nullopt;
    }
    if (bytes->size() > Limit) {
        *error = QStringLiteral("Файл %1 слишком велик для файла проекта.").arg(path);
        return std::nullopt;
    }
    std::optional<ProjectData> project = decodeProject(*bytes, error);
    if (!project) {
        const QString wrong = wrongKindText(path, &*bytes, kind);
        *error = wrong.isEmpty() ? path + QStringLiteral(":\n") + *error : wrong;
        return project;
    }
    project->findMovedEffects(QFileInfo(path).absolutePath());
    return project;
}

void ProjectData::findMovedEffects(const QString& projectFolder) {
    const QDir folder(projectFolder);
    for (QStringList* list : {&managerPaths, &trackPaths}) {
        for (QString& effect : *list) {
            const bool fromRoot = effect.startsWith(u'/');
            const QString named = fromRoot ? effect : resolvedPath(effect, projectFolder);
            if (QFileInfo::exists(named)) {
                effect = named;
                continue;
            }
            const QString beside = folder.filePath(fileNameOf(effect));
            if (QFileInfo::exists(beside)) {
                effect = beside;
            } else if (!fromRoot && !effect.contains(u'\\')) {
                effect = named;
            }
        }
    }
}

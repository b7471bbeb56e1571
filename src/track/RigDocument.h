#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct MainModule;
class ProjectDocument;

// One part of a show of several projects, as the show's file writes it.
struct RigPart {
    QString project;    // as written: from the show's folder, or from the root
    QJsonObject device; // the device's keys as written; the output side reads them
    QJsonObject extra;  // keys this program does not know, written back as they were read
};

// A show of several projects on one clock, as its file (JSON) holds it:
// {"music": "song.wav", "offsetMs": 0, "intervalMs": 100,
//  "parts": [{"project": "front.prj", "device": {"kind": "sacn", "universe": 1}}, …]}.
struct RigFile {
    // The show's music, as written; empty for none, and then no part's own music plays either:
    // the parts' music would be several songs at once.
    QString music;
    int offsetMs = 0;     // where the music starts against the frames, as a project's offset
    int intervalMs = 100; // the one frame interval of every part
    std::vector<RigPart> parts;
    QJsonObject extra;
};

// The file or nothing: the first thing wrong is told in a sentence that names the field and, for
// a part, its number. Keys it does not know are kept, for a writer to give back.
std::optional<RigFile> decodeRig(const QByteArray& bytes, QString* error);

// An open show of several projects: its file and every part's project, each opened through its
// own project document into its own shared state, and only read from then on. Nothing but this
// opens a show's file, and no project's file is written from here.
class RigDocument {
public:
    RigDocument();
    ~RigDocument();
    RigDocument(const RigDocument&) = delete;
    RigDocument& operator=(const RigDocument&) = delete;

    // The whole show or nothing: a damaged file, or a part whose project does not open, leaves
    // the show that was open as it was and says why in `error`, the part named.
    bool open(const QString& path, QString* error);
    const RigFile& file() const { return m_file; }
    // The file last opened; empty before.
    const QString& fileName() const { return m_fileName; }
    // The show's music file; empty when it names none.
    QString musicPath() const;

    int partCount() const { return static_cast<int>(m_parts.size()); }
    // Parts count from 0 here; their messages count from 1.
    const MainModule& project(int part) const;
    const ProjectDocument& projectDocument(int part) const;
    // The project file the part opened.
    QString projectPath(int part) const;
    // What opening the part's project told without refusing it (its additions), or empty.
    const QString& notice(int part) const;
    // The part as messages name it: «Часть 2 («roof.prj»)».
    QString partTitle(int part) const;
    // The show's length: its longest part's track, in frames.
    int frames() const;

private:
    struct OpenPart;

    RigFile m_file;
    QString m_fileName;
    std::vector<std::unique_ptr<OpenPart>> m_parts;
};

// «Часть 2 («roof.prj»)»: a part by its number from 1 and its project as written.
QString rigPartTitle(int number, const QString& project);

// A show of several projects is known by its file's name, ".rig" in any case, wherever a project
// could be named instead.
bool isRigFile(const QString& path);

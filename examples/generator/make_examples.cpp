// Writes the demo show into the folder given, in two passes around the pattern verbs of
// scripts/make-examples.sh: `--effects` writes the effects of a 16-channel controller project and
// an 8-channel LPT project (dark, at their length, those a pattern makes), and `--show` builds
// the project files and the music from the effect files as they are then, and the scene of the
// house with its picture. It uses the program's own file code, so the examples always match what
// the program reads.
#include "BeatTracker.h"
#include "DemoEffects.h"
#include "DemoTune.h"
#include "FileIo.h"
#include "HousePicture.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "Scene.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool fail(const QString& why) {
    QTextStream(stderr) << "make_examples: " << why << "\n";
    return false;
}

// The track plays a show made of the effects, some of them more than once.
constexpr int ShowOrder[] = {0, 1, 2, 4, 3, 5, 6, 0, 4, 2};

QStringList showOrder(const QStringList& effects) {
    QStringList track;
    for (int k : ShowOrder) {
        track << effects[k];
    }
    return track;
}

// The controller's show has music of its own: 8 kHz mono at 8 bits keeps the two minutes of it
// under a megabyte. Its beats come with it, so the demo never analyses its music at start.
bool writeMusic(const QString& projectPath, const std::vector<Effect>& effects,
                ProjectSidecar& sidecar) {
    std::vector<const Effect*> track;
    for (int k : ShowOrder) {
        track.push_back(&effects[k]);
    }
    constexpr int Rate = 8000;
    const QString music = QFileInfo(projectPath).dir().absoluteFilePath(QStringLiteral("demo.wav"));
    const QList<int16_t> tune = demoTune(track, Rate);
    std::vector<float> samples;
    samples.reserve(size_t(tune.size()));
    for (const int16_t sample : tune) {
        samples.push_back(float(sample) / 32768.0f);
    }
    const std::vector<int> beats = findBeats(samples, Rate).value_or(std::vector<int>{});
    QString error;
    if (!saveAtomically(music, encodeWav(tune, Rate, 8), &error)) {
        return fail(error);
    }
    sidecar.music = ProjectMusic{music, 0, beats};
    return true;
}

QDir folderOf(const QDir& root, const QString& folder) {
    return QDir(root.filePath(folder));
}

bool writeEffects(const QDir& root, const QString& folder, uint8_t type) {
    const QDir dir = folderOf(root, folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        return fail(QStringLiteral("cannot create ") + dir.path());
    }
    QString error;
    for (const NamedEffect& e : demoEffects(type)) {
        if (!writeEffectFile(dir.absoluteFilePath(e.fileName), e.effect, &error)) {
            return fail(error);
        }
    }
    return true;
}

bool writeProject(const QDir& root, const QString& folder, uint8_t type, bool withMusic) {
    const QDir dir = folderOf(root, folder);
    ProjectData project;
    project.type = type;
    QString error;
    std::vector<Effect> effects;
    for (const NamedEffect& e : demoEffects(type)) {
        const QString path = dir.absoluteFilePath(e.fileName);
        std::optional<Effect> written = readEffectFile(path, &error);
        if (!written) {
            return fail(error);
        }
        effects.push_back(std::move(*written));
        // Named from the project's folder: a clone anywhere opens its own effects.
        project.managerPaths << e.fileName;
    }
    project.trackPaths = showOrder(project.managerPaths);
    const QString projectPath = dir.absoluteFilePath(QStringLiteral("demo.prj"));
    if (!saveProjectFile(projectPath, project, &error)) {
        return fail(error);
    }
    // The lamps of the house are named as they hang, as many as the project has channels.
    ProjectSidecar sidecar;
    sidecar.channels = houseChannelNames().mid(0, deviceType(type).channels);
    if (withMusic && !writeMusic(projectPath, effects, sidecar)) {
        return false;
    }
    return saveSidecar(projectPath, sidecar, &error) || fail(error);
}

bool writeScene(const QDir& root) {
    Scene scene;
    scene.PointSize = 9;
    scene.BackgroundColor = 0x281008;
    const auto lamps = houseLamps();
    for (int c = 0; c < Scene::Channels; ++c) {
        for (const QPoint& at : lamps[c]) {
            scene.addPoint(c, at);
        }
    }
    QString error;
    if (!writeSceneFile(root.absoluteFilePath(QStringLiteral("house.scn")), scene, &error)) {
        return fail(error);
    }
    const QString picture = root.absoluteFilePath(QStringLiteral("house.png"));
    return drawHouseFront().save(picture) || fail(QStringLiteral("cannot write ") + picture);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString pass = argc == 3 ? QString::fromLatin1(argv[1]) : QString();
    if (pass != QLatin1String("--effects") && pass != QLatin1String("--show")) {
        QTextStream(stderr) << "usage: make_examples --effects|--show FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    if (pass == QLatin1String("--effects")) {
        const bool ok = writeEffects(root, QStringLiteral("controller16"), 3) &&
                        writeEffects(root, QStringLiteral("lpt8"), 0);
        return ok ? 0 : 1;
    }
    const bool ok = writeProject(root, QStringLiteral("controller16"), 3, true) &&
                    writeProject(root, QStringLiteral("lpt8"), 0, false) && writeScene(root);
    return ok ? 0 : 1;
}

// Writes the demo show into the folder given: for a 16-channel controller project and an 8-channel
// LPT project, their effects and project files, and the scene of the house with its picture. It
// uses the program's own file code, so the examples always match what the program reads.
#include "HousePicture.h"
#include "Patterns.h"
#include "ProjectFile.h"
#include "Scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

bool fail(const QString& why) {
    QTextStream(stderr) << "make_examples: " << why << "\n";
    return false;
}

// The track plays a show made of the effects, some of them more than once.
QStringList showOrder(const QStringList& effects) {
    const int order[] = {0, 1, 2, 4, 3, 5, 6, 0, 4, 2};
    QStringList track;
    for (int k : order) {
        track << effects[k];
    }
    return track;
}

bool writeProject(const QDir& root, const QString& folder, uint8_t type) {
    QDir dir(root.filePath(folder));
    if (!dir.mkpath(QStringLiteral("."))) {
        return fail(QStringLiteral("cannot create ") + dir.path());
    }
    ProjectData project;
    project.type = type;
    QString error;
    for (const NamedEffect& e : demoEffects(type)) {
        const QString path = dir.absoluteFilePath(e.fileName);
        if (!writeEffectFile(path, e.effect, &error)) {
            return fail(error);
        }
        project.managerPaths << path;
    }
    project.trackPaths = showOrder(project.managerPaths);
    if (!saveProjectFile(dir.absoluteFilePath(QStringLiteral("demo.prj")), project, &error)) {
        return fail(error);
    }
    return true;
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
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_examples FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const bool ok = writeProject(root, QStringLiteral("controller16"), 3) &&
                    writeProject(root, QStringLiteral("lpt8"), 0) && writeScene(root);
    return ok ? 0 : 1;
}

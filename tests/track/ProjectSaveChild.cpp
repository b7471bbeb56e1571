// A run that saves one project again and again, each time as the next of the saved versions
// (its manager list and its music both change), until it is killed. It opens the project first,
// as a user's save follows an open, says "ready" and starts saving.
//
//   project_save_child SHOW.prj
#include "MainModule.h"
#include "ProjectDocument.h"
#include "SavedVersions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: project_save_child SHOW.prj\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::vector<SavedVersion> versions = savedVersions(QFileInfo(path).absolutePath());
    MainModule state;
    ProjectDocument doc(state);
    QString error;
    QString notice;
    if (!doc.open(path, &error, &notice)) {
        std::fputs(qPrintable(error), stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (size_t next = state.ManagerCount;; ++next) {
        const SavedVersion& version = versions[next % versions.size()];
        while (state.ManagerCount > 0) {
            doc.removeFromManager(0);
        }
        for (const QString& effect : version.manager) {
            doc.addToManager(effect);
        }
        doc.setMusic(version.music);
        if (!doc.save(path, &error)) {
            std::fputs(qPrintable(error), stderr);
            return 1;
        }
    }
}

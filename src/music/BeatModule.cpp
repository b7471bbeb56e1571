#include "BeatModule.h"
#include "ProgramModule.h"

#include <QLibrary>

BeatModule loadBeatModule(const QString& path) {
    BeatModule module;
    QLibrary library(path);
    if (!library.load()) {
        module.problem = QStringLiteral("Модуль ударов %1 не загрузился (%2): удары ищутся проще.")
                             .arg(path, library.errorString());
        return module;
    }
    module.open = reinterpret_cast<BeatModule::Open>(library.resolve("lumivorOpenBeatTracker"));
    if (!module.open) {
        module.problem =
            QStringLiteral("В модуле ударов %1 нет нужной функции: удары ищутся проще.").arg(path);
    }
    return module;
}

QString beatModulePath() {
    return programModulePath(QStringLiteral("lumivor_beats.so"));
}

std::unique_ptr<OnsetBeatTracker> openBeatTracker(int sampleRate) {
    static const BeatModule module = [] {
        BeatModule loaded = loadBeatModule(beatModulePath());
        if (!loaded.problem.isEmpty()) {
            qWarning("lumivor: %s", qUtf8Printable(loaded.problem));
        }
        return loaded;
    }();
    return std::unique_ptr<OnsetBeatTracker>(module.open ? module.open(sampleRate) : nullptr);
}

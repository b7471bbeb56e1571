#include "SoundOutput.h"
#include "ProgramModule.h"

#include <QLibrary>

namespace {
const SoundModule& programModule() {
    // A local static is initialised once even when several threads arrive together, so a failure
    // is logged once and not at every request.
    static const SoundModule module = [] {
        SoundModule loaded = loadSoundModule(soundModulePath());
        if (!loaded.problem.isEmpty()) {
            qWarning("lumivor: %s", qUtf8Printable(loaded.problem));
        }
        return loaded;
    }();
    return module;
}
} // namespace

SoundModule loadSoundModule(const QString& path) {
    SoundModule module;
    QLibrary library(path);
    if (!library.load()) {
        // The loader's reason is English and for the developer's eyes.
        qWarning("lumivor: %s", qUtf8Printable(library.errorString()));
        module.problem =
            QStringLiteral("Модуль звука %1 не загрузился: музыка не звучит.").arg(path);
        return module;
    }
    module.open = reinterpret_cast<SoundModule::Open>(library.resolve("lumivorOpenSoundOutput"));
    module.any = reinterpret_cast<SoundModule::Any>(library.resolve("lumivorAnySoundOutput"));
    if (!module.open || !module.any) {
        module = {};
        module.problem =
            QStringLiteral("В модуле звука %1 нет нужных функций: музыка не звучит.").arg(path);
    }
    return module;
}

QString soundModulePath() {
    return programModulePath(QStringLiteral("lumivor_sound.so"));
}

std::unique_ptr<SoundOutput> openSoundOutput(int sampleRate, int channels) {
    const SoundModule& module = programModule();
    return std::unique_ptr<SoundOutput>(module.open ? module.open(sampleRate, channels) : nullptr);
}

bool anySoundOutput() {
    const SoundModule& module = programModule();
    return module.any && module.any();
}

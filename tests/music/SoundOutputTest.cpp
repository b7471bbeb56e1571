#include "SoundOutput.h"
#include "BeatModule.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// What loading a module of the program's own gave: whether every function was found, and why not.
struct Loaded {
    bool functions;
    QString problem;
};
} // namespace

// Each module of the program's own is found beside the program and gives its functions; a file
// that is missing or is some other library is refused with a message that names it, and gives
// none.
TEST(ProgramModules, LoadTheProgramsOwnAndRefuseAnyOther) {
    const struct {
        QString own;
        QString name;
        std::function<Loaded(const QString&)> load;
    } modules[] = {
        {soundModulePath(), QStringLiteral("lumivor_sound.so"),
         [](const QString& path) {
             const SoundModule m = loadSoundModule(path);
             return Loaded{m.open && m.any, m.problem};
         }},
        {beatModulePath(), QStringLiteral("lumivor_beats.so"),
         [](const QString& path) {
             const BeatModule m = loadBeatModule(path);
             return Loaded{m.open != nullptr, m.problem};
         }},
    };
    for (const auto& module : modules) {
        SCOPED_TRACE(module.name.toStdString());
        const Loaded own = module.load(module.own);
        EXPECT_TRUE(own.problem.isEmpty()) << own.problem.toStdString();
        EXPECT_TRUE(own.functions);

        const struct {
            QString path;
            QString says;
        } others[] = {
            {QStringLiteral("/nonexistent/") + module.name, QStringLiteral("не загрузился")},
            {QStringLiteral("libz.so.1"), QStringLiteral("нет нужн")},
        };
        for (const auto& other : others) {
            const Loaded loaded = module.load(other.path);
            EXPECT_TRUE(loaded.problem.contains(other.path)) << loaded.problem.toStdString();
            EXPECT_TRUE(loaded.problem.contains(other.says)) << loaded.problem.toStdString();
            EXPECT_FALSE(loaded.functions);
        }
    }
}

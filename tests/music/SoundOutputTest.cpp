#include "SoundOutput.h"

#include <gtest/gtest.h>

// The sound module is found beside the program and gives both its functions; a file that is
// missing or is some other library is refused with a message that names it, and gives none.
TEST(SoundModule, LoadsTheProgramsOwnAndRefusesAnyOther) {
    const SoundModule own = loadSoundModule(soundModulePath());
    EXPECT_TRUE(own.problem.isEmpty()) << own.problem.toStdString();
    EXPECT_TRUE(own.open && own.any);

    const struct {
        QString path;
        QString says;
    } others[] = {
        {QStringLiteral("/nonexistent/lumivor_sound.so"), QStringLiteral("не загрузился")},
        {QStringLiteral("libz.so.1"), QStringLiteral("нет нужных функций")},
    };
    for (const auto& other : others) {
        const SoundModule module = loadSoundModule(other.path);
        EXPECT_TRUE(module.problem.contains(other.path)) << module.problem.toStdString();
        EXPECT_TRUE(module.problem.contains(other.says)) << module.problem.toStdString();
        EXPECT_FALSE(module.open || module.any);
    }
}

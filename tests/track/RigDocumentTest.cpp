#include "RigDocument.h"
#include "MainModule.h"
#include "RigFixture.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(RigDocument, ADamagedFileIsRefusedWithTheFieldAndThePartNamed) {
    const struct {
        const char* name;
        QByteArray json;
        QString message;
    } cases[] = {
        {"not JSON", "{\"parts\": [", "не JSON"},
        {"not an object", "[1, 2]", "нужен объект JSON"},
        {"no parts", R"({"music": "a.wav"})", "поле «parts»: нужен список частей"},
        {"an empty list of parts", R"({"parts": []})", "поле «parts»: нужен список частей"},
        {"parts not a list", R"({"parts": {"project": "a.prj"}})",
         "поле «parts»: нужен список частей"},
        {"a part not an object", R"({"parts": [{"project": "a.prj", "device": {}}, 7]})",
         "часть 2: нужен объект JSON"},
        {"a part without a project", R"({"parts": [{"device": {"kind": "com"}}]})",
         "часть 1, поле «project»: не задан файл проекта"},
        {"an empty project", R"({"parts": [{"project": "", "device": {"kind": "com"}}]})",
         "часть 1, поле «project»: не задан файл проекта"},
        {"a project not a string", R"({"parts": [{"project": 3, "device": {"kind": "com"}}]})",
         "часть 1, поле «project»: нужна строка"},
        {"a part without a device", R"({"parts": [{"project": "a.prj"}]})",
         "часть 1, поле «device»: не задано устройство"},
        {"a device not an object", R"({"parts": [{"project": "a.prj", "device": "sacn"}]})",
         "часть 1, поле «device»: нужен объект JSON"},
        {"music not a string", R"({"music": true, "parts": [{"project": "a.prj", "device": {}}]})",
         "поле «music»: нужна строка"},
        {"an offset not whole", R"({"offsetMs": 1.5, "parts": [{"project": "a", "device": {}}]})",
         "поле «offsetMs»: нужно целое число от -86400000 до 86400000"},
        {"an interval as text",
         R"({"intervalMs": "100", "parts": [{"project": "a", "device": {}}]})",
         "поле «intervalMs»: нужно целое число от 1"},
        {"an interval of nothing",
         R"({"intervalMs": 0, "parts": [{"project": "a", "device": {}}]})",
         "поле «intervalMs»: нужно целое число от 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(decodeRig(c.json, &error));
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
}

TEST(RigDocument, TheDefaultsAndTheKeysItDoesNotKnowAreKept) {
    QString error;
    const std::optional<RigFile> rig = decodeRig(
        R"({"comment": "front", "parts": [{"project": "a.prj", "device": {"kind": "com",
            "cable": "red"}, "label": "Фасад"}]})",
        &error);
    ASSERT_TRUE(rig) << error.toStdString();
    EXPECT_TRUE(rig->music.isEmpty());
    EXPECT_EQ(rig->offsetMs, 0);
    EXPECT_EQ(rig->intervalMs, 100);
    EXPECT_EQ(rig->extra.value(QStringLiteral("comment")).toString(), QStringLiteral("front"));
    ASSERT_EQ(rig->parts.size(), 1U);
    EXPECT_EQ(rig->parts[0].extra.value(QStringLiteral("label")).toString(),
              QStringLiteral("Фасад"));
    EXPECT_EQ(rig->parts[0].device.value(QStringLiteral("cable")).toString(),
              QStringLiteral("red"));
    EXPECT_FALSE(rig->parts[0].extra.contains(QStringLiteral("project")));
}

TEST(RigDocument, AShowOfThreeProjectsOfTheirOwnTypesAndLengthsOpens) {
    RigFixture f;
    const QString front = f.project(QStringLiteral("front.prj"), 3, 40);
    f.project(QStringLiteral("roof/roof.prj"), 0, 25);
    f.project(QStringLiteral("tree.prj"), 2, 7);
    const QString rigPath = f.rig(QStringLiteral(R"({"music": "music/song.wav", "offsetMs": -250,
        "intervalMs": 50, "parts": [
        {"project": "%1", "device": {"kind": "sacn", "universe": 1}},
        {"project": "roof/roof.prj", "device": {"kind": "com", "com": 2}},
        {"project": "tree.prj", "device": {"kind": "sacn", "universe": 2}}]})")
                                      .arg(front)
                                      .toUtf8());
    // The program may run in any folder: the parts are found from the show's.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    RigDocument rig;
    QString error;
    const bool opened = rig.open(rigPath, &error);
    QDir::setCurrent(before);
    ASSERT_TRUE(opened) << error.toStdString();

    ASSERT_EQ(rig.partCount(), 3);
    const QString folder = QFileInfo(rigPath).absolutePath();
    EXPECT_EQ(rig.projectPath(0), front);
    EXPECT_EQ(rig.projectPath(1), folder + QStringLiteral("/roof/roof.prj"));
    EXPECT_EQ(rig.projectPath(2), folder + QStringLiteral("/tree.prj"));
    EXPECT_EQ(rig.project(0).ProjectType, 3);
    EXPECT_EQ(rig.project(1).ProjectType, 0);
    EXPECT_EQ(rig.project(2).ProjectType, 2);
    EXPECT_EQ(rig.project(1).TrackFrames, 25);
    EXPECT_EQ(rig.frames(), 40);
    EXPECT_EQ(rig.musicPath(), folder + QStringLiteral("/music/song.wav"));
    EXPECT_EQ(rig.file().offsetMs, -250);
    EXPECT_EQ(rig.file().intervalMs, 50);
    EXPECT_EQ(rig.partTitle(1), QStringLiteral("Часть 2 («roof/roof.prj»)"));
}

TEST(RigDocument, APartThatDoesNotOpenIsNamedAndTheShowOpenBeforeStays) {
    RigFixture f;
    f.project(QStringLiteral("a.prj"), 3, 5);
    const QString good =
        f.rig(R"({"parts": [{"project": "a.prj", "device": {"kind": "com"}}]})", "good.rig");
    const QString bad = f.rig(R"({"parts": [{"project": "a.prj", "device": {"kind": "com"}},
        {"project": "roof.prj", "device": {"kind": "com", "com": 2}}]})",
                              "bad.rig");
    const QString damaged = f.rig("{", "damaged.rig");
    RigDocument rig;
    QString error;
    ASSERT_TRUE(rig.open(good, &error)) << error.toStdString();

    EXPECT_FALSE(rig.open(bad, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Часть 2 («roof.prj»): "))) << error.toStdString();
    EXPECT_FALSE(rig.open(damaged, &error));
    EXPECT_TRUE(error.startsWith(damaged)) << error.toStdString();
    EXPECT_EQ(rig.fileName(), good);
    EXPECT_EQ(rig.partCount(), 1);
    EXPECT_EQ(rig.project(0).TrackFrames, 5);
}

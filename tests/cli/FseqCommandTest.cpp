#include "FseqCommand.h"
#include "InfoCommand.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "SceneCommands.h"
#include "TrackFixture.h"
#include "VerbOutput.h"
#include "WavFile.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// A project of `type` whose one effect has `levels` as its three frames on every channel.
QString project(TrackFixture& t, uint8_t type, const std::array<uint8_t, 3>& levels) {
    const QString effect = t.effect(
        QStringLiteral("e.eff"), 3, [&levels](int, int f) { return levels[f - 1]; }, type);
    const QString path = t.dir.path(QStringLiteral("show.prj"));
    QString error;
    EXPECT_TRUE(saveProjectFile(path, ProjectData{type, {effect}, {effect}}, &error));
    return path;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FseqCommand, TheFramesCarryTheProjectsChannelsAtTheirDmxLevels) {
    const struct {
        const char* name;
        uint8_t type;
        std::array<uint8_t, 3> levels;
        int channels;
        std::array<uint8_t, 3> dmx;
    } cases[] = {{"on/off, 8 channels", 0, {0, 7, 15}, 8, {0, 0, 255}},
                 {"16 gradations, 16 channels", 3, {0, 7, 15}, 16, {0, 119, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackFixture t;
        const QString output = t.dir.path(QStringLiteral("show.fseq"));
        const Printed p =
            printed(runRenderCommand, {project(t, c.type, c.levels), QStringLiteral("-o"), output});
        ASSERT_EQ(p.status, 0) << p.err.toStdString();
        const QByteArray bytes = fileBytes(output);
        QString error;
        const std::optional<FseqInfo> info = readFseqInfo(bytes, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_EQ(info->channels, static_cast<uint32_t>(c.channels));
        ASSERT_EQ(info->frames, 3U);
        const QByteArray data = bytes.right(3 * c.channels);
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(data.mid(f * c.channels, c.channels),
                      QByteArray(c.channels, static_cast<char>(c.dmx[f])))
                << "frame " << f + 1;
        }
    }
}

TEST(FseqCommand, InfoTellsWhatTheExportWroteWithTheMusicsName) {
    TrackFixture t;
    const QString prj = project(t, 3, {1, 2, 3});
    const QString song =
        t.dir.write(QStringLiteral("песня.wav"), encodeWav(QList<int16_t>(8000, 100), 8000));
    QString error;
    ASSERT_TRUE(saveSidecar(prj, {ProjectMusic{song, 0}, {}}, &error)) << error.toStdString();
    const QString output = t.dir.path(QStringLiteral("show.fseq"));
    ASSERT_EQ(printed(runRenderCommand, {prj, QStringLiteral("-o"), output,
                                         QStringLiteral("--compress"), QStringLiteral("zstd")})
                  .status,
              0);
    const Printed p = printed(runInfoCommand, {output});
    EXPECT_EQ(p.status, 0) << p.err.toStdString();
    EXPECT_EQ(p.out, QStringLiteral("FSEQ 2.0\nКаналов: 16\nКадров: 3\nШаг: 100 мс\n"
                                    "Сжатие: zstd, блоков 1\nМузыка: песня.wav\n"));

    QFile::resize(output, QFileInfo(output).size() - 1);
    const Printed cut = printed(runInfoCommand, {output});
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.err.contains(QStringLiteral("повреждён"))) << cut.err.toStdString();
}

TEST(FseqCommand, WrongFlagsAreUsageErrorsAndWriteNothing) {
    TrackFixture t;
    const QString prj = project(t, 3, {1, 2, 3});
    const QString scene = t.dir.write(QStringLiteral("house.scn"), QByteArray());
    const QString fseq = t.dir.path(QStringLiteral("show.fseq"));
    const QString gif = t.dir.path(QStringLiteral("show.gif"));
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"a scene", {prj, scene, "-o", fseq}},
        {"an unknown compression", {prj, "-o", fseq, "--compress", "lz4"}},
        {"a flag of the animation", {prj, "-o", fseq, "--grid"}},
        {"compression of a GIF", {prj, scene, "-o", gif, "--compress", "zstd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printed p = printed(runRenderCommand, c.args);
        EXPECT_EQ(p.status, 2);
        EXPECT_FALSE(QFileInfo::exists(fseq));
        EXPECT_FALSE(QFileInfo::exists(gif));
    }
}

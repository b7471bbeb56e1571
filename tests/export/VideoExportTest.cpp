#include "AnimationFormats.h"
#include "DiskLimit.h"
#include "Fifo.h"
#include "ShowExport.h"
#include "TrackFixture.h"
#include "VideoEncoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The smallest whole MP4 there is: the file type, then an (empty) index.
const QByteArray WholeMp4("\0\0\0\x10"
                          "ftypisom\0\0\0\0"
                          "\0\0\0\x08"
                          "moov",
                          24);
// The same bytes as the fake ffmpeg's printf writes them.
constexpr const char* WholeMp4Printf = "\\000\\000\\000\\020ftypisom\\000\\000\\000\\000"
                                       "\\000\\000\\000\\010moov";

// A stand-in for ffmpeg on the PATH: it writes down its arguments and the number of bytes it was
// given and puts a few bytes at the file named last.
class FakeFfmpeg : public ::testing::Test {
protected:
    FakeFfmpeg() : m_savedPath(qgetenv("PATH")) {
        QDir().mkpath(bin());
        qputenv("PATH", bin().toLocal8Bit());
    }
    ~FakeFfmpeg() override { qputenv("PATH", m_savedPath); }

    QString bin() const { return t.dir.path(QStringLiteral("bin")); }
    QString record(const char* name) const { return t.dir.path(QLatin1String(name)); }
    // A failing one gives up as ffmpeg does on a bad option: at once, reading none of its input,
    // saying `says`. Asked to try the music alone (its output /dev/null), a working one takes
    // only files that begin as a WAV file does.
    void install(int status, const char* says = "Unknown encoder libx264") {
        const QString script =
            status == 0 ? QStringLiteral("#!/bin/sh\n"
                                         "PATH=/usr/bin:/bin\n"
                                         "for last; do :; done\n"
                                         "if [ \"$last\" = /dev/null ]; then\n"
                                         "  head -c 4 \"$5\" | grep -q RIFF "
                                         "&& exit 0\n"
                                         "  echo 'Invalid data found' >&2\n"
                                         "  exit 1\n"
                                         "fi\n"
                                         "printf '%s\\n' \"$@\" > '%1'\n"
                                         "wc -c > '%2'\n"
                                         "printf '%3' > \"$last\"\n")
                              .arg(record("args"), record("size"), QLatin1String(WholeMp4Printf))
                        : QStringLiteral("#!/bin/sh\n"
                                         "echo '%1' >&2\n"
                                         "exit %2\n")
                              .arg(QLatin1String(says))
                              .arg(status);
        put(script);
    }
    // One that takes every frame, leaves `writes` (printf's format) as its file, says `says` and
    // ends with 0, as ffmpeg does when the disk fills up while it finishes the file.
    void installEndingWellAfter(const char* writes, const char* says) {
        put(QStringLiteral("#!/bin/sh\n"
                           "PATH=/usr/bin:/bin\n"
                           "for last; do :; done\n"
                           "cat > /dev/null\n"
                           "printf '%1' > \"$last\"\n"
                           "printf '%2' >&2\n")
                .arg(QLatin1String(writes), QLatin1String(says)));
    }
    void put(const QString& script) {
        const QString path = bin() + QStringLiteral("/ffmpeg");
        t.dir.write(QStringLiteral("bin/ffmpeg"), script.toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    void layTrack(int frames) {
        t.addToTrack(t.effect(
                         QStringLiteral("a.eff"), static_cast<int16_t>(frames),
                         [](int c, int f) { return static_cast<uint8_t>((c + f) % 16); }, 3),
                     frames);
        scene.addPoint(0, QPoint(10, 10));
    }
    ShowExport::State exportTo(const QString& path, const ExportSettings& settings,
                               const std::optional<ProjectMusic>& music = {}) {
        QString why;
        notice.clear();
        const std::unique_ptr<FrameEncoder> encoder =
            makeAnimationEncoder(path, &why, music, settings.from, &notice);
        if (!encoder) {
            error = why;
            return ShowExport::State::Failed;
        }
        ShowExport show(t.state, scene, QImage(), settings, *encoder);
        if (show.start()) {
            while (show.step() == ShowExport::State::Running) {
            }
        }
        error = show.errorText();
        return show.state();
    }

    TrackFixture t;
    Scene scene;
    QString error;
    QString notice;

private:
    QByteArray m_savedPath;
};

} // namespace

TEST_F(FakeFfmpeg, VideoIsPipedAsEvenRawFramesAndTheFinishedFileReplacesTheTarget) {
    install(0);
    layTrack(5);
    const QString path = t.dir.write(QStringLiteral("show.mp4"), "old video");
    ExportSettings settings;
    settings.interval = 200;
    ASSERT_EQ(exportTo(path, settings), ShowExport::State::Done) << error.toStdString();

    const QStringList args =
        QString::fromUtf8(TempDir::read(record("args"))).split(u'\n', Qt::SkipEmptyParts);
    const auto valueOf = [&](const char* option) {
        const qsizetype i = args.indexOf(QLatin1String(option));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    EXPECT_EQ(valueOf("-f"), QStringLiteral("rawvideo"));
    EXPECT_EQ(valueOf("-video_size"), QStringLiteral("454x374"));
    EXPECT_EQ(valueOf("-framerate"), QStringLiteral("1000/200"));
    EXPECT_EQ(valueOf("-i"), QStringLiteral("pipe:0"));
    EXPECT_EQ(valueOf("-c:v"), QStringLiteral("libx264"));
    EXPECT_EQ(args.mid(args.size() - 5),
              (QStringList{QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("-f"), QStringLiteral("mp4"), path + ".part"}));
    // Five frames of 454 x 374 RGB pixels.
    EXPECT_EQ(TempDir::read(record("size")).trimmed().toLongLong(), 5LL * 454 * 374 * 3);
    EXPECT_EQ(TempDir::read(path), WholeMp4);
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

// The music goes under the video at the show's pace: faster or slower with the frame time, from
// the moment the first exported frame falls on, padded with silence and cut to the video.
TEST_F(FakeFfmpeg, MusicIsLaidUnderTheVideoAtTheShowsPace) {
    install(0);
    layTrack(40);
    const QString song = t.dir.write(QStringLiteral("song.wav"), "RIFF");
    struct Case {
        int offsetMs;
        int from;
        int interval;
        const char* seek; // -ss before the music, or none
        const char* filters;
    } cases[] = {
        {0, 1, 100, nullptr, "apad"},
        // The music starts 2.5 s into the show; at 50 ms a frame that is 1.25 s of video.
        {2500, 1, 50, nullptr, "atempo=2,adelay=1250:all=1,apad"},
        // Frame 31 is 3 s into the show; at 200 ms a frame the music plays at half speed.
        {0, 31, 200, "3.000", "atempo=0.5,apad"},
        // Music that started before frame 1: frame 1 falls 0.4 s into it.
        {-400, 1, 1000, "0.400", "atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.8,apad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters);
        ExportSettings settings;
        settings.interval = c.interval;
        settings.from = c.from;
        const QString path = t.dir.path(QStringLiteral("show.mp4"));
        ASSERT_EQ(exportTo(path, settings, ProjectMusic{song, c.offsetMs}), ShowExport::State::Done)
            << error.toStdString();
        const QStringList args =
            QString::fromUtf8(TempDir::read(record("args"))).split(u'\n', Qt::SkipEmptyParts);
        const qsizetype music = args.lastIndexOf(song);
        ASSERT_GT(music, 0);
        EXPECT_EQ(args[music - 1], QStringLiteral("-i"));
        if (c.seek) {
            EXPECT_EQ(args.mid(music - 3, 2),
                      (QStringList{QStringLiteral("-ss"), QLatin1String(c.seek)}));
        } else {
            EXPECT_FALSE(args.contains(QStringLiteral("-ss")));
        }
        EXPECT_EQ(args.mid(music + 1, 9),
                  (QStringList{
                      QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-map"),
                      QStringLiteral("1:a:0"), QStringLiteral("-af"), QLatin1String(c.filters),
                      QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")}));
        EXPECT_FALSE(args.contains(QStringLiteral("-an")));
    }
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    // Music whose file has gone leaves the video silent rather than failing it.
    ASSERT_EQ(exportTo(t.dir.path(QStringLiteral("show.mp4")), {},
                       ProjectMusic{t.dir.path(QStringLiteral("gone.wav")), 0}),
              ShowExport::State::Done);
    EXPECT_TRUE(TempDir::read(record("args")).contains("\n-an\n"));
}

// Music that is there but cannot be read leaves the video silent too, and says so.
TEST_F(FakeFfmpeg, MusicThatCannotBeReadLeavesTheVideoSilentWithAWord) {
    install(0);
    layTrack(3);
    const Fifo pipe(t.dir.path(QStringLiteral("pipe.wav")));
    const struct {
        QString music;
        const char* why;
    } cases[] = {
        {t.dir.write(QStringLiteral("damaged.wav"), "not a sound"), "Invalid data found"},
        {pipe.path(), "не обычный файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ShowExport::State state = ShowExport::State::Failed;
        EXPECT_TRUE(pipe.returnsWithin([&] {
            state = exportTo(t.dir.path(QStringLiteral("show.mp4")), {}, ProjectMusic{c.music, 0});
        }));
        ASSERT_EQ(state, ShowExport::State::Done) << error.toStdString();
        EXPECT_TRUE(TempDir::read(record("args")).contains("\n-an\n"));
        EXPECT_TRUE(notice.contains(c.music)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.why))) << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(QStringLiteral("Видео записывается без музыки.")))
            << notice.toStdString();
    }
}

TEST_F(FakeFfmpeg, FailedVideoSaysWhatFfmpegSaidAndLeavesTheOldFile) {
    install(1);
    layTrack(300);
    const QString path = t.dir.write(QStringLiteral("show.mp4"), "old video");
    EXPECT_EQ(exportTo(path, {}), ShowExport::State::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral("Unknown encoder libx264"))) << error.toStdString();
    EXPECT_EQ(TempDir::read(path), QByteArray("old video"));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

// ffmpeg can end with 0 when it could not finish its file: a video whose index is missing or
// whose last box is cut short keeps the old one in place, with the reason ffmpeg gave.
TEST_F(FakeFfmpeg, AVideoFfmpegCouldNotFinishLeavesTheOldFile) {
    layTrack(3);
    const struct {
        const char* writes;
        const char* says;
        const char* why;
    } cases[] = {
        // The index did not fit on the disk: the data box's size was never filled in.
        {"\\000\\000\\000\\020ftypisom\\000\\000\\000\\000\\000\\000\\000\\000mdatframes",
         "Error writing trailer of show.mp4.part: No space left on device\\n"
         "Error closing file show.mp4.part: No space left on device\\n",
         ": на диске нет места (Error writing trailer"},
        {"\\000\\000\\000\\020ftypisom\\000\\000\\000\\000\\000\\000\\000\\016mdatframes", "",
         ": ffmpeg не дописал файл: в нём нет индекса видео"},
        // An index cut short, and nothing said about it.
        {"\\000\\000\\000\\020ftypisom\\000\\000\\000\\000\\000\\000\\003\\350moov", "",
         ": ffmpeg не дописал файл"},
        // A file that is no MP4 at all.
        {"video", "", ": ffmpeg не дописал файл"},
        // The index was written, yet the file did not close as it should.
        {WholeMp4Printf, "Error closing file show.mp4.part: Input/output error\\n",
         ": ffmpeg не дописал файл (Error closing file"},
        // The index was written, yet the disk refused what came after it.
        {WholeMp4Printf, "Error closing file show.mp4.part: File too large\\n",
         ": на диске нет места (Error closing file"},
    };
    const QString path = t.dir.write(QStringLiteral("show.mp4"), "old video");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        installEndingWellAfter(c.writes, c.says);
        EXPECT_EQ(exportTo(path, {}), ShowExport::State::Failed);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << error.toStdString();
        EXPECT_EQ(TempDir::read(path), QByteArray("old video"));
        EXPECT_FALSE(QFile::exists(path + ".part"));
    }
}

// ffmpeg words a refused write with the system's English text; the program's words come first.
// A folder that is not there is found before ffmpeg starts.
TEST_F(FakeFfmpeg, AVideoThatCannotBeWrittenSaysWhyInTheProgramsWords) {
    layTrack(2);
    install(1, "av_interleaved_write_frame(): No space left on device");
    EXPECT_EQ(exportTo(t.dir.path(QStringLiteral("show.mp4")), {}), ShowExport::State::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral(": на диске нет места ("))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();

    install(0);
    const QString blocker = t.dir.write(QStringLiteral("plain"), "a file, not a folder");
    EXPECT_EQ(exportTo(blocker + QStringLiteral("/show.mp4"), {}), ShowExport::State::Failed);
    EXPECT_TRUE(error.endsWith(QStringLiteral(": папки нет"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(record("args"))); // ffmpeg never started
}

TEST_F(FakeFfmpeg, CancelledVideoLeavesNoFile) {
    install(0);
    layTrack(4);
    const QString path = t.dir.path(QStringLiteral("show.mp4"));
    VideoEncoder video(path, bin() + QStringLiteral("/ffmpeg"));
    ShowExport show(t.state, scene, QImage(), {}, video);
    ASSERT_TRUE(show.start());
    show.step();
    show.cancel();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

TEST_F(FakeFfmpeg, WithoutFfmpegVideoIsRefusedNamingWhatToInstall) {
    layTrack(2);
    const QString path = t.dir.path(QStringLiteral("show.mp4"));
    EXPECT_EQ(exportTo(path, {}), ShowExport::State::Failed);
    EXPECT_EQ(error, ffmpegMissingText());
    EXPECT_TRUE(error.contains(QStringLiteral("apt-get install ffmpeg")));
    EXPECT_FALSE(QFile::exists(path));
    // GIF needs nothing installed.
    EXPECT_EQ(exportTo(t.dir.path(QStringLiteral("show.gif")), {}), ShowExport::State::Done);
}

TEST_F(FakeFfmpeg, AVideoReplacesOnlyARegularFile) {
    install(0);
    layTrack(2);
    const Fifo pipe(t.dir.path(QStringLiteral("pipe.mp4")));
    EXPECT_EQ(exportTo(pipe.path(), {}), ShowExport::State::Failed);
    EXPECT_TRUE(error.endsWith(QStringLiteral(": не обычный файл"))) << error.toStdString();
    EXPECT_TRUE(pipe.stillThere());
    EXPECT_FALSE(QFile::exists(record("args"))); // ffmpeg never started
}

// The real ffmpeg, where it is installed, on a disk that has room for all of the video but the
// end of its index: ffmpeg says so and ends with 0 all the same.
TEST_F(FakeFfmpeg, AVideoTheDiskHadNoRoomToFinishLeavesTheOldFile) {
    const QString ffmpeg =
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), {QStringLiteral("/usr/bin")});
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    layTrack(20);
    const auto exportWith = [this](const QString& path, const QString& program) {
        VideoEncoder video(path, program);
        ShowExport show(t.state, scene, QImage(), {}, video);
        if (show.start()) {
            while (show.step() == ShowExport::State::Running) {
            }
        }
        error = show.errorText();
        return show.state();
    };
    const QString whole = t.dir.path(QStringLiteral("whole.mp4"));
    ASSERT_EQ(exportWith(whole, ffmpeg), ShowExport::State::Done) << error.toStdString();
    const qint64 size = QFileInfo(whole).size();

    const QString path = t.dir.write(QStringLiteral("show.mp4"), "old video");
    ShowExport::State state;
    {
        const DiskLimit full(rlim_t(size - 16));
        state = exportWith(path, ffmpeg);
    }
    EXPECT_EQ(state, ShowExport::State::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral(": на диске нет места ("))) << error.toStdString();
    EXPECT_EQ(TempDir::read(path), QByteArray("old video"));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

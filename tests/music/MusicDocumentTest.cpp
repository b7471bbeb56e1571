#include "MusicDocument.h"
#include "BeatCache.h"
#include "MusicText.h"
#include "SyntheticMusic.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

TEST(MusicDocument, AttachingRemovingAndOffsetsAreStepsThatMarkTheProjectChanged) {
    TempDir dir;
    const QString song =
        dir.write(QStringLiteral("song.wav"), encodeWav(QList<int16_t>(4000, 3000), 8000));
    QUndoStack undo;
    MusicDocument music(undo);
    QSignalSpy changed(&music, &MusicDocument::musicChanged);
    QSignalSpy ready(&music, &MusicDocument::waveformReady);

    music.setMusic(ProjectMusic{song, 0});
    EXPECT_FALSE(undo.isClean());
    music.setMusic(ProjectMusic{song, 0}); // no change, no step
    music.setMusic(ProjectMusic{song, 300});
    music.setMusic(std::nullopt);
    EXPECT_EQ(undo.count(), 3);
    EXPECT_EQ(undo.text(1), QStringLiteral("Сдвиг музыки"));
    EXPECT_FALSE(music.music());

    undo.undo();
    EXPECT_EQ(music.music(), (ProjectMusic{song, 300}));
    undo.undo();
    undo.undo();
    EXPECT_FALSE(music.music());
    EXPECT_TRUE(undo.isClean());
    EXPECT_EQ(changed.size(), 6);

    undo.redo();
    if (ready.isEmpty()) {
        ASSERT_TRUE(ready.wait(10000));
    }
    ASSERT_NE(music.waveform(), nullptr);
    EXPECT_EQ(music.waveform()->durationMs, 500);
}

TEST(MusicDocument, AProjectsOwnMusicComesWithItAndIsNoStep) {
    QUndoStack undo;
    MusicDocument music(undo);
    ProjectSidecar sidecar;
    sidecar.music = ProjectMusic{QStringLiteral("/nowhere/a.ogg"), 10};
    sidecar.otherKeys.insert(QStringLiteral("later"), 1);
    music.replace(sidecar);
    EXPECT_EQ(music.sidecar(), sidecar);
    EXPECT_EQ(undo.count(), 0);
    music.setMusic(std::nullopt);
    // Removing the music keeps what else the sidecar holds.
    EXPECT_EQ(music.sidecar().otherKeys, sidecar.otherKeys);
}

namespace {
QByteArray clickSong(double bpm, double lengthMs) {
    const std::vector<float> samples = synthetic::render(synthetic::beatTimes(300, bpm, lengthMs),
                                                         lengthMs, synthetic::Sound::Clicks);
    QList<int16_t> pcm;
    for (const float sample : samples) {
        pcm.append(int16_t(std::clamp(sample, -1.0f, 1.0f) * 32767));
    }
    return encodeWav(pcm, synthetic::Rate);
}

void waitForAnalysis(MusicDocument& music) {
    QSignalSpy ready(&music, &MusicDocument::waveformReady);
    if (!music.waveform()) {
        ASSERT_TRUE(ready.wait(20000));
    }
}
} // namespace

// Music without marks gets the beats the analysis finds, with no step and no change to the
// project; they are kept for the file, so the next opening does not analyse it again, and a
// project's own marks are never replaced.
TEST(MusicDocument, FoundBeatsJoinMusicWithoutMarksAndAreKeptForTheFile) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), clickSong(120, 12000));
    QUndoStack undo;
    {
        MusicDocument music(undo);
        music.replace({ProjectMusic{song, -200}, {}});
        waitForAnalysis(music);
        EXPECT_EQ(undo.count(), 0);
        ASSERT_GE(music.beats().size(), 20u);
        EXPECT_EQ(music.sidecar().music->beats, music.beats());
        EXPECT_NEAR(music.beats()[5] - music.beats()[4], 500, 15);
    }
    ASSERT_TRUE(cachedBeats(song));
    QString error;
    ASSERT_TRUE(storeBeats(song, {100, 200}, &error)) << error.toStdString();
    MusicDocument again(undo);
    again.replace({ProjectMusic{song, 0}, {}});
    waitForAnalysis(again);
    EXPECT_EQ(again.beats(), (std::vector<int>{100, 200}));

    MusicDocument own(undo);
    own.replace({ProjectMusic{song, 0, {7, 9}}, {}});
    waitForAnalysis(own);
    EXPECT_EQ(own.beats(), (std::vector<int>{7, 9}));
}

TEST(BeatCache, AFileWrittenAnewIsNotTheFileItHadBeatsFor) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), "RIFF1234");
    QString error;
    EXPECT_FALSE(cachedBeats(song));
    ASSERT_TRUE(storeBeats(song, {0, 480}, &error));
    EXPECT_EQ(cachedBeats(song), (std::vector<int>{0, 480}));
    dir.write(QStringLiteral("song.wav"), "RIFF12345");
    EXPECT_FALSE(cachedBeats(song));
    EXPECT_FALSE(storeBeats(dir.path(QStringLiteral("none.wav")), {1}, &error));
    EXPECT_FALSE(cachedBeats(dir.path(QStringLiteral("none.wav"))));
}

TEST(Waveform, PeakOverATrackSpanFollowsTheOffset) {
    const Waveform w{{0.1f, 0.5f, 0.2f, 0.9f}, 400};
    struct Case {
        double from, to;
        int offset;
        float peak;
    };
    const Case cases[] = {
        {0, 100, 0, 0.1f},     {100, 200, 0, 0.5f},   {0, 400, 0, 0.9f},    {50, 150, 0, 0.5f},
        {0, 100, 100, 0.0f},   {100, 200, 100, 0.1f}, {0, 100, -300, 0.9f}, {400, 900, 0, 0.0f},
        {-500, -100, 0, 0.0f}, {120, 130, 0, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(peakBetween(w, c.from, c.to, c.offset), c.peak)
            << c.from << ".." << c.to << " offset " << c.offset;
    }
}

TEST(MusicText, LengthsAsMinutesAndSeconds) {
    EXPECT_EQ(musicLengthText(192999), QStringLiteral("3:12"));
    EXPECT_EQ(musicLengthText(5000), QStringLiteral("0:05"));
    EXPECT_EQ(musicBesideTrackText(192000, 1240), QStringLiteral("Музыка 3:12, трек 2:04"));
    EXPECT_EQ(musicBesideTrackText(std::nullopt, 0), QStringLiteral("Музыка …, трек 0:00"));
}

// Each edit of the marks is one named step; undoing it gives back the sidecar's very bytes, and
// redoing it the edited ones.
TEST(MusicDocument, BeatEditsAreStepsThatGiveTheSidecarsBytesBackAndForth) {
    TempDir dir;
    const QString song = dir.write(QStringLiteral("song.wav"), clickSong(120, 12000));
    QUndoStack undo;
    MusicDocument music(undo);
    music.replace({ProjectMusic{song, 100, {500, 1000, 1500}}, {}});
    const auto bytes = [&] { return encodeSidecar(music.sidecar(), dir.path({})); };
    struct Case {
        const char* step;
        std::function<bool()> edit;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"Удар", [&] { return music.tapBeat(1234); }, {500, 1000, 1230, 1500}},
        {"Удалить удар", [&] { return music.removeBeat(1000); }, {500, 1500}},
        {"Сдвинуть удар", [&] { return music.moveBeat(1500, 1720); }, {500, 1000, 1720}},
        {"Очистить удары", [&] { return music.clearBeats(); }, {}},
    };
    for (const Case& c : cases) {
        const QByteArray before = bytes();
        ASSERT_TRUE(c.edit()) << c.step;
        EXPECT_EQ(undo.text(undo.index() - 1), QString::fromUtf8(c.step));
        EXPECT_EQ(music.beats(), c.after) << c.step;
        const QByteArray edited = bytes();
        undo.undo();
        EXPECT_EQ(bytes(), before) << c.step;
        undo.redo();
        EXPECT_EQ(bytes(), edited) << c.step;
        undo.undo();
    }
    // Edits with nothing to do make no step.
    const int steps = undo.count();
    EXPECT_FALSE(music.tapBeat(1003)); // 1000 to 10 ms, there already
    EXPECT_FALSE(music.removeBeat(999));
    EXPECT_FALSE(music.moveBeat(500, 1000));
    EXPECT_FALSE(music.moveBeat(700, 800));
    EXPECT_EQ(undo.count(), steps);

    // Finding replaces the marks with the analysis's, once it is done.
    music.findBeats();
    QSignalSpy changed(&music, &MusicDocument::beatsChanged);
    if (undo.text(undo.index() - 1) != QStringLiteral("Найти удары")) {
        ASSERT_TRUE(changed.wait(20000));
    }
    EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Найти удары"));
    EXPECT_GE(music.beats().size(), 20u);
    undo.undo();
    EXPECT_EQ(music.beats(), (std::vector<int>{500, 1000, 1500}));

    // Cleared marks stay cleared when the offset changes: the analysis's come only with new music.
    ASSERT_TRUE(music.clearBeats());
    ProjectMusic moved = *music.music();
    moved.offsetMs = -300;
    music.setMusic(moved);
    EXPECT_TRUE(music.beats().empty());
}

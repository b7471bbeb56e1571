#include "MusicDocument.h"
#include "MusicText.h"
#include "TempDir.h"
#include "WavFile.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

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

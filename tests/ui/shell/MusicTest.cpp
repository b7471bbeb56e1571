#include "AudioFile.h"
#include "BeatMarks.h"
#include "BeatTapper.h"
#include "CellGrid.h"
#include "EffEditor.h"
#include "Effect.h"
#include "EffectMaster.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "MainWindowParts.h"
#include "Manager.h"
#include "MusicDialog.h"
#include "MusicDocument.h"
#include "MusicPlayer.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "ShowMusic.h"
#include "TempDir.h"
#include "Track.h"
#include "WavFile.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The music's file and offset: the beat marks the analysis adds in the background, at a moment
// of its own, are not what these tests are about.
std::optional<std::pair<QString, int>> fileAndOffset(const std::optional<ProjectMusic>& music) {
    // No music stays an empty optional, which compares unequal to every pair of file and offset.
    if (!music) {
        return std::nullopt;
    }
    return std::pair{music->file, music->offsetMs};
}

// The main window over a project of one 200-frame effect, and a 20-second song beside it.
class MusicTest : public ::testing::Test, protected MainWindowParts {
protected:
    // Failures here are reported with EXPECT, because the ASSERT macros return from the function
    // and cannot be used in a constructor.
    MusicTest() {
        window.setShowModal([this](QDialog& d) { shown = &d; });
        QString error;
        effect = dir.path(QStringLiteral("a.eff"));
        EXPECT_TRUE(writeEffectFile(effect, Effect(0, 200), &error));
        window.project().open(ProjectData{0, {effect}, {effect}});
        // 8000 samples a second for 20 seconds make 160000 samples. The first 80000 swing between
        // -30000 and 30000, and the rest stay silent.
        QList<int16_t> tone(8000 * 20, 0);
        for (qsizetype i = 0; i < 8000 * 10; ++i) {
            tone[i] = i % 2 ? 30000 : -30000; // loud for the first ten seconds only
        }
        song = dir.write(QStringLiteral("song.wav"), encodeWav(tone, 8000));
    }
    // The project opened from its file with `music` in its sidecar: music that is no step.
    void openWithMusic(const ProjectMusic& music) {
        // The sidecar has to be on disk before the project is opened, since the music is read
        // along with it. As loading makes no step, the first edit a test makes afterwards is step
        // 0.
        const QString prj = dir.write(QStringLiteral("show.prj"),
                                      encodeProject(ProjectData{0, {effect}, {effect}}));
        QString error;
        ASSERT_TRUE(saveSidecar(prj, {music, {}}, &error)) << error.toStdString();
        ASSERT_TRUE(window.openProjectFile(prj));
    }
    // The menu action hands its dialog to the fixture's replacement, which stores it and returns
    // without blocking. The result is null if no dialog came or if it was of another type.
    MusicDialog* openDialog() {
        window.findChild<QAction*>(QStringLiteral("mnuMusic"))->trigger();
        return qobject_cast<MusicDialog*>(shown);
    }
    void waitForWaveform() {
        // A spy sees only signals sent after it was made, so a waveform or an error that is
        // already there must be noticed first; otherwise the wait would run its full ten seconds
        // and fail.
        if (!window.music().waveform() && window.music().waveformError().isEmpty()) {
            QSignalSpy ready(&window.music(), &MusicDocument::waveformReady);
            ASSERT_TRUE(ready.wait(10000));
        }
    }

    QDialog* shown = nullptr;
    QString effect;
    QString song;
};

} // namespace

TEST_F(MusicTest, ChoosingMusicMarksTheProjectChangedAndShowsItsLengthBesideTheTrack) {
    MusicDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("Музыки нет"));
    EXPECT_FALSE(dialog->cmdRemove->isEnabled());
    EXPECT_FALSE(window.track().m_music->chkMusic->isEnabled());
    EXPECT_FALSE(state.ProjectDirty);

    prompts.files.push_back(song);
    // The offset is entered while there is no music yet, and must go with the file chosen next.
    dialog->txtOffset->setValue(-200);
    QTest::mouseClick(dialog->cmdChoose, Qt::LeftButton);
    EXPECT_TRUE(state.ProjectDirty);
    EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("song.wav"));
    EXPECT_EQ(fileAndOffset(window.music().music()), fileAndOffset(ProjectMusic{song, -200}));
    EXPECT_TRUE(window.track().m_music->chkMusic->isEnabled());
    EXPECT_TRUE(window.track().m_music->chkMusic->isChecked());
    waitForWaveform();
    // The song has 160000 samples at 8000 a second, which is 20 seconds; the track's 200 frames
    // last as long, at 100 ms a frame.
    EXPECT_EQ(dialog->lblLengths->text(), QStringLiteral("Музыка 0:20, трек 0:20"));

    dialog->txtOffset->setValue(300);
    // QSpinBox reports a finished edit on Return or loss of focus, not on setValue, so the slot is
    // called directly.
    dialog->offsetFinished();
    EXPECT_EQ(window.music().music()->offsetMs, 300);

    QTest::mouseClick(dialog->cmdRemove, Qt::LeftButton);
    EXPECT_FALSE(window.music().music());
    EXPECT_EQ(dialog->lblLengths->text(), QStringLiteral("Трек 0:20"));

    // Each change was one step; undoing all of them leaves the project as it was saved.
    ProjectDocument& undo = window.project();
    // Three steps were made: choosing, changing the offset, removing. The first undo brings the
    // music back with offset 300, and two more lead to the project without music.
    undo.undo();
    EXPECT_EQ(fileAndOffset(window.music().music()), fileAndOffset(ProjectMusic{song, 300}));
    undo.undo();
    undo.undo();
    EXPECT_FALSE(window.music().music());
    EXPECT_FALSE(state.ProjectDirty);
}

TEST_F(MusicTest, MusicIsSavedBesideTheProjectAndComesBackWhenItOpens) {
    window.project().setMusic(ProjectMusic{song, 40});
    const QString prj = dir.path(QStringLiteral("show.prj"));
    prompts.files.push_back(prj);
    window.SaveProject();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_FALSE(state.ProjectDirty);
    // The project file is byte for byte what it would be without music; the music goes to the
    // sidecar alone.
    EXPECT_EQ(TempDir::read(prj), encodeProject(ProjectData{0, {effect}, {effect}}));
    // The opening quote stands right before the name, so the file is stored relative to the
    // project and not with its full path.
    EXPECT_TRUE(TempDir::read(sidecarPathFor(prj)).contains("\"song.wav\""));

    // The music is cleared first, so what is found after opening must have come from the files.
    window.NewProject(0);
    EXPECT_FALSE(window.music().music());
    EXPECT_TRUE(window.openProjectFile(prj));
    EXPECT_EQ(fileAndOffset(window.music().music()), fileAndOffset(ProjectMusic{song, 40}));
    EXPECT_EQ(window.project().stepCount(), 0);
}

TEST_F(MusicTest, ADamagedSidecarIsReportedAndTheProjectOpensWithoutMusic) {
    const QString prj = dir.write(QStringLiteral("show.prj"),
                                  encodeProject(ProjectData{0, {effect, effect}, {effect}}));
    dir.write(QStringLiteral("show.lumivor"), "{ not json");
    // Music is set beforehand to show that opening the project removes it. The file's two manager
    // effects, against the fixture's one, show that the project itself was loaded.
    window.project().setMusic(ProjectMusic{song, 0});
    EXPECT_TRUE(window.openProjectFile(prj));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("повреждён")));
    EXPECT_EQ(state.ManagerCount, 2);
    EXPECT_FALSE(window.music().music());
}

TEST_F(MusicTest, MusicThatCannotBePlayedIsToldInOneBoxAndGreysTheMusicBox) {
    const QString prj =
        dir.write(QStringLiteral("show.prj"), encodeProject(ProjectData{0, {effect}, {effect}}));
    QCheckBox* box = window.track().m_music->chkMusic;
    dir.write(QStringLiteral("show.lumivor"), R"({"music": {"file": "gone.wav"}})");
    EXPECT_TRUE(window.openProjectFile(prj));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Музыка не найдена: ") +
                  QDir::toNativeSeparators(dir.path(QStringLiteral("gone.wav"))) +
                  QStringLiteral(". Проект открыт без музыки."));
    EXPECT_FALSE(box->isEnabled());

    // Music there but no sound: told once at opening, and the box closed once it is known.
    prompts.shown.clear();
    dir.write(QStringLiteral("show.lumivor"), R"({"music": {"file": "show.prj"}})");
    EXPECT_TRUE(window.openProjectFile(prj));
    waitForWaveform();
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Не удалось прочитать музыку %1: это не звуковой файл "
                                         "известного вида")
                              .arg(prj)});
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("Не удалось прочитать музыку")));

    dir.write(QStringLiteral("show.lumivor"), R"({"music": {"file": "song.wav"}})");
    EXPECT_TRUE(window.openProjectFile(prj));
    waitForWaveform();
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(MusicTest, TheWaveformLiesBehindTheNamesShiftedByTheOffset) {
    window.track().show();
    CellGrid* grid = window.track().MSFlexGrid1;
    const auto greyPixelsInNames = [&] {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect names = grid->geometryOfCells().cellRect(1, 0);
        int grey = 0;
        for (int x = names.left() + 1; x < names.right() - 1; ++x) {
            // The beats (and bars) found in the song's loud part are drawn over its waveform.
            const QColor seen = image.pixelColor(x, names.top() + names.height() / 4);
            if (seen == QColor(205, 205, 205) || seen == TrackCells::beatColor() ||
                seen == TrackCells::crowdedBeatColor() || seen == TrackCells::barColor() ||
                seen == TrackCells::crowdedBarColor()) {
                ++grey;
            }
        }
        return std::pair{grey, names.width()};
    };
    EXPECT_EQ(greyPixelsInNames().first, 0);

    window.project().setMusic(ProjectMusic{song, 0});
    waitForWaveform();
    // The song is loud for its first ten seconds: the first half of the effect.
    const auto [loud, width] = greyPixelsInNames();
    EXPECT_NEAR(loud, width / 2, 2);

    // Ten seconds later the loud part starts half way through the column and runs past its end.
    window.project().setMusic(ProjectMusic{song, 10000});
    const auto [shifted, sameWidth] = greyPixelsInNames();
    EXPECT_NEAR(shifted, sameWidth / 2, 2);
    const QImage image = grid->viewport()->grab().toImage();
    const QRect names = grid->geometryOfCells().cellRect(1, 0);
    EXPECT_NE(image.pixelColor(names.left() + 2, names.top() + names.height() / 4),
              QColor(205, 205, 205));
}

TEST_F(MusicTest, TheLengthsInBeatsFollowTheProjectsMarks) {
    window.showEffectsEditor();
    EffEditor& editor = *window.effEditor();
    // The new-effect wizard's beats field, or null while it is hidden; the wizard stays open.
    const auto wizardBeats = [&editor]() -> QLineEdit* {
        editor.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        auto* wizard = editor.findChild<EffectMaster*>(QStringLiteral("EffectMaster"));
        auto* beats = wizard->findChild<QLineEdit*>(QStringLiteral("txtBeats"));
        return beats->isVisible() ? beats : nullptr;
    };
    const auto closeWizard = [&editor] {
        editor.findChild<EffectMaster*>(QStringLiteral("EffectMaster"))
            ->findChild<QPushButton*>(QStringLiteral("Command1"))
            ->click();
    };
    // Music opened after the editor: the wizard counts in its marks, 400 ms apart.
    openWithMusic(ProjectMusic{song, 0, {0, 400, 800, 1300}});
    QLineEdit* beats = wizardBeats();
    ASSERT_TRUE(beats);
    beats->clear();
    QTest::keyClicks(beats, QStringLiteral("2"));
    EXPECT_EQ(editor.findChild<EffectMaster*>(QStringLiteral("EffectMaster"))
                  ->findChild<QLineEdit*>(QStringLiteral("Text1"))
                  ->text(),
              QStringLiteral("8"));
    closeWizard();
    window.project().setMusic(std::nullopt);
    EXPECT_FALSE(wizardBeats());
    closeWizard();
}

// «Правка» → «Удары»: clearing is a step of its own; while «Отмечать удары» is ticked the button
// «Удар» and the key B mark where the playing music is, and do nothing while it is still.
TEST_F(MusicTest, TheBeatsMenuClearsAndTapsMarksAsSteps) {
    openWithMusic(ProjectMusic{song, 0, {0, 400, 800}});
    waitForWaveform();
    window.findChild<QAction*>(QStringLiteral("mnuClearBeats"))->trigger();
    EXPECT_TRUE(window.music().beats().empty());
    EXPECT_EQ(window.project().stepText(0), QStringLiteral("Очистить удары"));

    Track& track = window.track();
    track.show();
    QPushButton* beat = track.findChild<QPushButton*>(QStringLiteral("cmdBeat"));
    ASSERT_TRUE(beat);
    // isHidden() tells whether the button itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_TRUE(beat->isHidden());
    window.findChild<QAction*>(QStringLiteral("mnuTapBeats"))->setChecked(true);
    EXPECT_FALSE(beat->isHidden());
    EXPECT_EQ(beat->text(), QStringLiteral("Удар"));
    QTest::mousePress(beat, Qt::LeftButton);
    QTest::mouseRelease(beat, Qt::LeftButton);
    EXPECT_TRUE(window.music().beats().empty()); // nothing plays

    // Frame 31 comes after 30 whole frames of 100 ms, so the music starts at 3000 ms. The
    // tolerance below covers the time it plays before the tap.
    track.m_music->frameShown(31);
    // The player decodes the music first, on its own worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return track.m_music->player().isPlaying(); }, 10000));
    QTest::mousePress(beat, Qt::LeftButton);
    QTest::mouseRelease(beat, Qt::LeftButton);
    ASSERT_EQ(window.music().beats().size(), 1u);
    EXPECT_NEAR(window.music().beats()[0], 3000, 200);
    // Tapped marks are rounded to whole steps of 10 ms.
    EXPECT_EQ(window.music().beats()[0] % 10, 0);
    EXPECT_EQ(window.project().stepText(1), QStringLiteral("Удар"));
    // The key B taps as well, a moment later.
    window.show();
    window.activateWindow();
    // The key goes to the grid, so the grid needs the focus and its window has to be active.
    track.MSFlexGrid1->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pause lets the music move on by more than one 10 ms step, so the second tap gives a mark
    // of its own.
    QTest::qWait(30);
    QTest::keyClick(track.MSFlexGrid1, Qt::Key_B);
    EXPECT_EQ(window.music().beats().size(), 2u);
    track.m_music->stop();

    window.findChild<QAction*>(QStringLiteral("mnuTapBeats"))->setChecked(false);
    EXPECT_TRUE(beat->isHidden());
}

TEST_F(MusicTest, AMarkIsRemovedWithARightClickAndMovedByDraggingItsLine) {
    openWithMusic(ProjectMusic{song, 0, {5000, 12000}});
    Track& track = window.track();
    track.show();
    CellGrid* grid = track.MSFlexGrid1;
    grid->setLeftCol(0);
    const QRect cell = grid->geometryOfCells().cellRect(1, 0);
    // Turns a mark's time into the point where its line is drawn: the column within the 200-frame
    // cell plus the cell's left edge, at half the cell's height.
    const auto lineOf = [&](int mark) {
        return QPoint(cell.left() + beatColumns({mark}, 0, 0, 200, cell.width()).at(0),
                      cell.center().y());
    };
    ProjectDocument& undo = window.project();

    // One pixel beside the line still counts as a hit on the mark.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, lineOf(12000) + QPoint(1, 0));
    EXPECT_EQ(window.music().beats(), std::vector<int>{5000});
    EXPECT_EQ(undo.stepText(undo.currentStep() - 1), QStringLiteral("Удалить удар"));

    const QPoint from = lineOf(5000);
    const QPoint to = from + QPoint(20, 0);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid->viewport(), to);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(window.music().beats().size(), 1u);
    const int moved = window.music().beats()[0];
    // The drop point is turned back into a time and rounded to tens: 5234 ms gives 523.4, then
    // 523, then 5230.
    EXPECT_EQ(moved,
              int(std::lround(trackMsAtColumn(0, 200, cell.width(), to.x() - cell.left()) / 10.0)) *
                  10);
    EXPECT_GT(moved, 5000);
    EXPECT_EQ(undo.stepText(undo.currentStep() - 1), QStringLiteral("Сдвинуть удар"));
    // One undo puts the mark back, so the press, move and release together made a single step.
    undo.undo();
    EXPECT_EQ(window.music().beats(), std::vector<int>{5000});

    // A right-click away from the marks is the grid's own: nothing is removed.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, from + QPoint(30, 0));
    EXPECT_EQ(window.music().beats(), std::vector<int>{5000});
}

// The analysis marks music that never had marks; marks the user cleared stay cleared through a
// save and the next opening, and the same file chosen again keeps having none.
TEST_F(MusicTest, ClearedMarksStayClearedAfterSavingAndOpeningAgain) {
    openWithMusic(ProjectMusic{song, 0});
    waitForWaveform();
    ASSERT_FALSE(window.music().beats().empty()) << "the analysis marks the loud part";
    window.findChild<QAction*>(QStringLiteral("mnuClearBeats"))->trigger();
    ASSERT_TRUE(window.music().beats().empty());
    const QString prj = window.project().fileName();
    prompts.files = {prj};
    ASSERT_TRUE(window.SaveProject());
    const QJsonObject music = QJsonDocument::fromJson(TempDir::read(sidecarPathFor(prj)))
                                  .object()
                                  .value(QStringLiteral("music"))
                                  .toObject();
    EXPECT_EQ(music.value(QStringLiteral("beats")), QJsonValue(QJsonArray()));

    ASSERT_TRUE(window.openProjectFile(prj));
    waitForWaveform();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.music().beats().empty());
    MusicDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    prompts.files.push_back(song);
    QTest::mouseClick(dialog->cmdChoose, Qt::LeftButton);
    waitForWaveform();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.music().beats().empty());
}

// Music that cannot be read is refused by «Выбрать…» with the reason `lumivor info` gives, and
// the project keeps the music it had, with no step; a project whose music cannot be read tells
// the reason once as it opens.
TEST_F(MusicTest, UnreadableMusicIsRefusedWithItsReason) {
    QByteArray wav = encodeWav(QList<int16_t>(8000, 1000), 8000);
    const QString unreadable[] = {
        dir.write(QStringLiteral("empty.mp3"), QByteArray()),
        dir.write(QStringLiteral("notes.ogg"), "these are notes, not music"),
        dir.write(QStringLiteral("cut.wav"), wav.left(30)),
        dir.write(QStringLiteral("header.wav"), wav.left(44)),
    };
    window.project().setMusic(ProjectMusic{song, 250});
    const int steps = window.project().stepCount();
    MusicDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    for (const QString& file : unreadable) {
        SCOPED_TRACE(file.toStdString());
        QString reason;
        ASSERT_FALSE(readAudioInfo(file, &reason));
        prompts.shown.clear();
        prompts.files.push_back(file);
        QTest::mouseClick(dialog->cmdChoose, Qt::LeftButton);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, reason);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_EQ(fileAndOffset(window.music().music()), fileAndOffset(ProjectMusic{song, 250}));
        EXPECT_EQ(window.project().stepCount(), steps);
        EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("song.wav"));
    }

    prompts.shown.clear();
    openWithMusic(ProjectMusic{unreadable[1], 0});
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Не удалось прочитать музыку %1: это не звуковой файл известного вида")
                  .arg(unreadable[1]));
    EXPECT_EQ(window.music().music()->file, unreadable[1]);
    waitForWaveform();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages().size(), 1u) << "told once";
}

// Marks belong to the music: with none, there is nothing to find or clear.
TEST_F(MusicTest, TheBeatItemsWaitForMusic) {
    QAction* find = window.findChild<QAction*>(QStringLiteral("mnuFindBeats"));
    QAction* clear = window.findChild<QAction*>(QStringLiteral("mnuClearBeats"));
    ASSERT_TRUE(find && clear);
    EXPECT_FALSE(find->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    window.project().setMusic(ProjectMusic{song, 0});
    EXPECT_TRUE(find->isEnabled());
    EXPECT_TRUE(clear->isEnabled());
    window.project().setMusic(std::nullopt);
    EXPECT_FALSE(find->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(MusicTest, MarksStayWithTheSameFileChosenAgainAndGoWithOtherMusic) {
    openWithMusic(ProjectMusic{song, 0, {100, 200}});
    MusicDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    prompts.files.push_back(song);
    QTest::mouseClick(dialog->cmdChoose, Qt::LeftButton);
    EXPECT_EQ(window.music().beats(), (std::vector<int>{100, 200}));

    // No beats can be found in silence, so a mark left afterwards could only be one carried over
    // from the first song.
    const QString other =
        dir.write(QStringLiteral("other.wav"), encodeWav(QList<int16_t>(8000, 0), 8000)); // silent
    prompts.files.push_back(other);
    QTest::mouseClick(dialog->cmdChoose, Qt::LeftButton);
    EXPECT_EQ(window.music().music()->file, other);
    EXPECT_TRUE(window.music().beats().empty());
}

#include "Effect.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "MainWindowParts.h"
#include "Manager.h"
#include "ManagerListBox.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "TempDir.h"
#include "Track.h"
#include "frmNewProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class ProjectTest : public ::testing::Test, protected MainWindowParts {
protected:
    // The hook replaces modal showing: it only records the dialog and returns, so a menu action
    // comes back at once and the test can click the dialog's buttons itself.
    ProjectTest() {
        window.setShowModal([this](QDialog& d) { shown = &d; });
    }

    // Uses EXPECT, because gtest's ASSERT cannot be used in a function that returns a value; the
    // path comes back even if writing failed.
    QString effectFile(const QString& name, int16_t frames, uint8_t type = 0) {
        QString error;
        const QString path = dir.path(name);
        EXPECT_TRUE(writeEffectFile(path, Effect(type, frames), &error));
        return path;
    }
    // Fills the manager and the track as a loaded project would.
    void setProject(uint8_t type, const QStringList& manager, const QStringList& track) {
        // Goes past the prompts and the project file, so the paths may name effects that do not
        // exist, as "/fx/a.eff" does.
        window.project().open(ProjectData{type, manager, track});
    }
    QStringList managerLines() const {
        QStringList out;
        for (int i = 0; i < window.manager().List1->count(); ++i) {
            out << window.manager().List1->item(i)->text();
        }
        return out;
    }
    QStringList trackLabels() const {
        QStringList out;
        for (const TrackColumn& c : window.track().model().columns()) {
            out << c.label;
        }
        return out;
    }
    // Opens as the menu does; a changed project's save question is answered Нет and is not
    // counted among what opening showed.
    bool open(const QString& path) {
        prompts.files.push_back(path);
        window.OpenProject();
        // The question has to go before messages() is read, or opening over a changed project
        // would look like a failure.
        std::erase_if(prompts.shown, [](const FakePrompts::Shown& s) {
            return s.text == QStringLiteral("Сохранить проект?");
        });
        // Success is judged by silence. Messages from an earlier call would count too, so a test
        // that opens several files clears prompts.shown in between.
        return prompts.messages().empty();
    }
    void save(const QString& path) {
        prompts.files.push_back(path);
        window.SaveProject();
    }

    // The last dialog given to the modal hook. It is not owned here and dangles once that dialog
    // is deleted.
    QDialog* shown = nullptr;
    TempDir dir;
};

} // namespace

TEST_F(ProjectTest, SavedFileHoldsNumberLinesAndPathsByteForByte) {
    setProject(1, {"/fx/a.eff", "/fx/b.eff"}, {"/fx/c.eff", "/fx/d.eff", "/fx/e.eff"});
    // Set by hand so that the check after saving proves that the save cleared it.
    state.ProjectDirty = true;
    const QString file = dir.path(QStringLiteral("p.prj"));
    save(file);
    const QByteArray bytes = TempDir::read(file);
    // The order is type, manager count, manager paths, track count, track paths. Numbers have a
    // space on both sides and each line ends in CRLF: three numbers, two paths and three paths
    // make the eight lines counted below.
    EXPECT_EQ(bytes, QByteArray(" 1 \r\n 2 \r\n/fx/a.eff\r\n/fx/b.eff\r\n 3 \r\n"
                                "/fx/c.eff\r\n/fx/d.eff\r\n/fx/e.eff\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 8);
    EXPECT_TRUE(bytes.startsWith(" 1 \r\n"));
    EXPECT_FALSE(state.ProjectDirty);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Проекты *.prj|*.prj"));

    // The second save is shorter and goes to the same file, so bytes left over from the first
    // would show.
    setProject(0, {}, {});
    save(file);
    EXPECT_EQ(TempDir::read(file), QByteArray(" 0 \r\n 0 \r\n 0 \r\n"));
}

TEST_F(ProjectTest, SaveThenOpenRestoresTheWholeProject) {
    const QString odd = effectFile(QStringLiteral("дождь, весна 2.eff"), 50);
    const QString b = effectFile(QStringLiteral("b.eff"), 30);
    const QString c = effectFile(QStringLiteral("c.eff"), 20);
    setProject(2, {odd, b}, {odd, b, c});
    const QStringList labels = trackLabels();
    const QString file = dir.path(QStringLiteral("папка, с пробелом.prj"));
    save(file);

    window.track().MSFlexGrid1->setCol(1);
    window.track().clickGrid();
    window.NewProject(0);
    state.TrackZoom = 2;
    state.ProjectDirty = true;
    ASSERT_TRUE(open(file)) << prompts.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(state.ProjectType, 2);
    EXPECT_EQ(managerLines(),
              QStringList({QStringLiteral("дождь, весна 2.eff"), QStringLiteral("b.eff")}));
    EXPECT_EQ(state.ManagerPaths[1], odd);
    EXPECT_EQ(state.TrackNames[1], QStringLiteral("дождь, весна 2.eff"));
    EXPECT_EQ(trackLabels(), labels);
    EXPECT_EQ(trackLabels(),
              QStringList({QStringLiteral("50  (1-50)"), QStringLiteral("30  (50-80)"),
                           QStringLiteral("20  (80-100)")}));
    EXPECT_EQ(window.track().model().columns()[0].width, 100);
    EXPECT_EQ(window.track().Label2->text(), QStringLiteral("100"));
    // Nothing of the project before is named under the opened one's track.
    EXPECT_EQ(window.track().Label3->text(), QString());
    EXPECT_EQ(window.track().Label4->text(), QString());
    EXPECT_EQ(state.TrackZoom, 2);
    EXPECT_FALSE(state.ProjectDirty) << "an opened project is what its file holds";
    EXPECT_EQ(window.track().MSFlexGrid1->Cols(), 3);
}

TEST_F(ProjectTest, OpeningEnablesTheManagerButtonsEvenForAnEmptyList) {
    // Checked before opening, so that the later check shows a real change.
    EXPECT_FALSE(window.manager().Command2->isEnabled());
    ASSERT_TRUE(open(dir.write(QStringLiteral("empty.prj"), " 3 \r\n 0 \r\n 0 \r\n")));
    EXPECT_EQ(state.ProjectType, 3);
    EXPECT_TRUE(window.manager().Command2->isEnabled());
    EXPECT_TRUE(window.manager().Command3->isEnabled());
    EXPECT_EQ(window.track().Label2->text(), QStringLiteral("0"));
}

TEST_F(ProjectTest, HandWrittenFilesAreRead) {
    const QString fx = effectFile(QStringLiteral("fx.eff"), 7);
    // The project file is built as raw bytes, so the path goes in with the file system's own
    // encoding.
    const QByteArray name = QFile::encodeName(fx);
    // A bare digit, blanks or tabs around numbers, LF-only lines, no final line end.
    ASSERT_TRUE(open(dir.write(QStringLiteral("hand.prj"), "3\n\t1  \n" + name + "\n1\n" + name)));
    EXPECT_EQ(state.ProjectType, 3);
    EXPECT_EQ(state.ManagerCount, 1);
    EXPECT_EQ(state.TrackPaths[1], fx);
    EXPECT_EQ(trackLabels(), QStringList{QStringLiteral("7  (1-7)")});
}

TEST_F(ProjectTest, LongEffectsAreCappedAtTheWidestColumnOnOpening) {
    // At zoom 5 this effect would be 5*6401=32005 wide, just over the cap of 32000. At zoom 4 it
    // is 25604 and keeps its full width.
    const QString longFx = effectFile(QStringLiteral("long.eff"), 6401);
    const QString file = dir.path(QStringLiteral("long.prj"));
    QString error;
    ASSERT_TRUE(saveProjectFile(file, ProjectData{0, {}, {longFx}}, &error));
    ASSERT_TRUE(open(file));
    EXPECT_EQ(window.track().model().columns()[0].width, 32000);
    state.TrackZoom = 4;
    ASSERT_TRUE(open(file));
    EXPECT_EQ(window.track().model().columns()[0].width, 4 * 6401);
}

TEST_F(ProjectTest, DamagedFileIsReportedAndTheProjectStaysAsItWas) {
    const QString fx = effectFile(QStringLiteral("keep.eff"), 10);
    setProject(1, {fx}, {fx});
    state.ProjectDirty = true;
    const QByteArray tooMany = " 0 \r\n 256 \r\n";
    // Each row breaks the format in one place: the first promises two paths and holds one, the
    // second stops before the track count. The row with 256 has type 0, so a type applied before
    // the whole file was accepted would show as a change from 1.
    const struct {
        const char* file;
        QByteArray bytes;
    } table[] = {
        {"ends-early.prj", " 1 \r\n 2 \r\n/fx/a.eff\r\n"},
        {"no-track-count.prj", " 1 \r\n 0 \r\n"},
        {"text.prj", " 1 \r\n two \r\n"},
        {"negative.prj", " -1 \r\n 0 \r\n 0 \r\n"},
        {"too-many.prj", tooMany},
        {"empty-path.prj", " 1 \r\n 1 \r\n\r\n 0 \r\n"},
        {"empty.prj", ""},
    };
    QStringList files;
    for (const auto& row : table) {
        files << dir.write(QLatin1String(row.file), row.bytes);
    }
    // This one is never written, so a file that cannot be opened must be reported in the same way
    // as a damaged one.
    files << dir.path(QStringLiteral("absent.prj"));
    for (const QString& file : files) {
        prompts.shown.clear();
        EXPECT_FALSE(open(file)) << file.toStdString();
        // ASSERT stops the test here, as the lines below index the first message.
        ASSERT_EQ(prompts.messages().size(), 1u) << file.toStdString();
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_TRUE(prompts.messages()[0].text.contains(file));
        EXPECT_EQ(state.ProjectType, 1);
        EXPECT_EQ(managerLines(), QStringList{QStringLiteral("keep.eff")});
        EXPECT_EQ(state.TrackCount, 1);
        EXPECT_EQ(trackLabels(), QStringList{QStringLiteral("10  (1-10)")});
        EXPECT_TRUE(state.ProjectDirty);
    }
}

TEST_F(ProjectTest, CancelledDialogsChangeNothing) {
    setProject(1, {"/fx/a.eff"}, {});
    state.ProjectDirty = true;
    // An empty path stands for a cancelled open dialog; for the save that follows, no path is
    // queued at all.
    open(QString());
    window.SaveProject();
    EXPECT_EQ(state.ManagerCount, 1);
    EXPECT_TRUE(state.ProjectDirty);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ProjectTest, FailedSaveKeepsTheOldFileAndTheChangedMark) {
    const QString file = dir.write(QStringLiteral("old.prj"), " 0 \r\n 0 \r\n 0 \r\n");
    setProject(3, {QStringLiteral("/a/very/long/path/to/an/effect/file.eff")}, {});
    state.ProjectDirty = true;
    // Writes beyond a few bytes fail as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    prompts.answers = {Prompts::Answer::Yes}; // replace old.prj
    save(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(TempDir::read(file), QByteArray(" 0 \r\n 0 \r\n 0 \r\n"));
    EXPECT_TRUE(state.ProjectDirty);
}

TEST_F(ProjectTest, NewProjectDialogEmptiesTheProjectWithTheChosenType) {
    const QString fx = effectFile(QStringLiteral("a.eff"), 10);
    setProject(1, {fx}, {fx});
    window.manager().Command2->setEnabled(true);
    state.ProjectDirty = true;
    state.TrackZoom = 7;
    // The hook only records the dialog, so the test has to show it itself before it can check that
    // OK hides it.
    window.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
    auto* dialog = qobject_cast<frmNewProject*>(shown);
    ASSERT_NE(dialog, nullptr);
    // The dialog starts at type 0 although the open project has type 1.
    EXPECT_TRUE(dialog->Option1[0]->isChecked());
    QTest::mouseClick(dialog->Option1[2], Qt::LeftButton);
    // A click changes only the dialog's own choice; the project takes it over on OK.
    EXPECT_EQ(dialog->ChosenType, 2);
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.ProjectType, 2);
    EXPECT_EQ(state.ManagerCount, 0);
    EXPECT_EQ(window.manager().List1->count(), 0);
    EXPECT_EQ(state.TrackCount, 0);
    EXPECT_EQ(window.track().MSFlexGrid1->Cols(), 0);
    EXPECT_EQ(state.TrackFrames, 0);
    EXPECT_EQ(window.track().Label2->text(), QStringLiteral("0"));
    EXPECT_FALSE(state.ProjectDirty) << "a new project has nothing to save";
    EXPECT_EQ(state.TrackZoom, 7);
    EXPECT_TRUE(window.manager().Command2->isEnabled());

    // OK and Cancel only hide the dialog: the next showing keeps the last choice.
    window.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
    EXPECT_EQ(shown, dialog);
    EXPECT_TRUE(dialog->Option1[2]->isChecked());
    // Differs from the dialog's kept choice of 2, so a Cancel that applied the choice would be
    // noticed.
    state.ProjectType = 3;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                      Qt::LeftButton);
    EXPECT_EQ(state.ProjectType, 3);
}

TEST_F(ProjectTest, NewProjectDialogClosedByItsCloseBoxStartsAfresh) {
    window.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
    auto* dialog = qobject_cast<frmNewProject*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    QTest::mouseClick(dialog->Option1[3], Qt::LeftButton);
    dialog->close();
    // No event loop runs here, so the deferred deletion of the closed dialog is delivered by hand.
    // The old pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state.ProjectType, 0);
    window.findChild<QAction*>(QStringLiteral("mnuNewProject"))->trigger();
    auto* again = qobject_cast<frmNewProject*>(shown);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Option1[0]->isChecked());
    EXPECT_EQ(again->ChosenType, 0);
}

TEST(ProjectMoved, EffectsMissingFromTheirPathsAreFoundBesideTheProject) {
    TempDir here;
    TempDir elsewhere;
    // This effect exists at its stored path, which must stay as written even though it lies
    // outside the project's folder.
    const QString kept = elsewhere.write(QStringLiteral("kept.eff"), encodeEffect(Effect(0, 3)));
    here.write(QStringLiteral("moved.eff"), encodeEffect(Effect(0, 5)));
    ProjectData written;
    written.managerPaths = {QStringLiteral("/old/machine/moved.eff"), kept};
    // The backslash path checks that the file name moved.eff is also found in a Windows path,
    // where a search for "/" alone would not split it off.
    written.trackPaths = {QStringLiteral("C:\\Shows\\moved.eff"), QStringLiteral("/old/gone.eff")};
    const QString file = here.write(QStringLiteral("show.prj"), encodeProject(written));

    QString error;
    const std::optional<ProjectData> read = readProjectFile(file, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->managerPaths, QStringList({here.path(QStringLiteral("moved.eff")), kept}));
    // A file found nowhere keeps its path, so the track can show it as missing.
    EXPECT_EQ(read->trackPaths, QStringList({here.path(QStringLiteral("moved.eff")),
                                             QStringLiteral("/old/gone.eff")}));
}

// A path that does not start at the root names an effect from the project's folder, so that a
// copy of a show anywhere opens its own effects, never those of the folder the program runs in.
TEST(ProjectMoved, RelativePathsNameEffectsFromTheProjectsFolder) {
    TempDir project;
    TempDir working;
    project.write(QStringLiteral("own.eff"), encodeEffect(Effect(0, 3)));
    working.write(QStringLiteral("own.eff"), encodeEffect(Effect(0, 5)));
    ProjectData written;
    written.managerPaths = {QStringLiteral("own.eff"), QStringLiteral("gone.eff")};
    written.trackPaths = {QStringLiteral("./own.eff")};
    const QString file = project.write(QStringLiteral("show.prj"), encodeProject(written));

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path(QStringLiteral("."))));
    QString error;
    const std::optional<ProjectData> read = readProjectFile(file, &error);
    QDir::setCurrent(before);
    ASSERT_TRUE(read) << error.toStdString();
    // One found nowhere is still named from the project's folder, so it shows as missing.
    EXPECT_EQ(read->managerPaths, QStringList({project.path(QStringLiteral("own.eff")),
                                               project.path(QStringLiteral("gone.eff"))}));
    EXPECT_EQ(read->trackPaths, QStringList({project.path(QStringLiteral("own.eff"))}));
}

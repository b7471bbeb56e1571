#include "ExportDialog.h"
#include "ExportProgress.h"
#include "FakePrompts.h"
#include "GifReading.h"
#include "TrackFixture.h"
#include "View.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ExportAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        t.state.AppFolder = QCoreApplication::applicationDirPath();
        view = std::make_unique<View>(t.state, prompts);
        view->show();
        QTest::mousePress(view->findChild<QWidget*>(QStringLiteral("Picture1")), Qt::LeftButton, {},
                          QPoint(52, 42));
    }
    // All channels share one level that climbs with the frame number and starts again after 15, so
    // frame 16 is dark like frame 0. The effect is laid on the track at its full length.
    void layTrack(int16_t frames) {
        t.addToTrack(t.effect(
                         QStringLiteral("a.eff"), frames,
                         [](int, int f) { return static_cast<uint8_t>(f % 16); }, 3),
                     frames);
    }
    // Returns null when the export was refused and no dialog was opened, so callers that need one
    // must check it first.
    ExportDialog* openDialog() {
        view->findChild<QAction*>(QStringLiteral("mnuExportAnimation"))->trigger();
        return view->findChild<ExportDialog*>();
    }
    template <typename T> static T* child(QObject* parent, const char* name) {
        T* w = parent->findChild<T*>(QLatin1String(name));
        // An ASSERT cannot be used in a function that returns a value. A missing widget is
        // reported by name here, and the null pointer still goes back to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QObject* parent, const char* name) {
        QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
    }
    QStringList filesInDir() const {
        // The file x need not exist; its path only serves to get the name of the test folder.
        return QDir(QFileInfo(t.dir.path(QStringLiteral("x"))).path()).entryList(QDir::Files);
    }

    TrackFixture t;
    FakePrompts prompts;
    std::unique_ptr<View> view;
};

} // namespace

TEST_F(ExportAnimation, FileMenuExportsTheProjectsTrackWithTheChosenSettings) {
    layTrack(6);
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(child<QSpinBox>(dialog, "spnFrom")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dialog, "spnTo")->value(), 6);
    EXPECT_EQ(child<QComboBox>(dialog, "cboInterval")->currentText(), QStringLiteral("100"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "chkGrid")->isChecked());

    const QString path = t.dir.path(QStringLiteral("show.gif"));
    // The path is queued before the click, because the file prompt takes its answer from this
    // list.
    prompts.files.push_back(path);
    click(dialog, "cmdBrowse");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtFile")->text(), path);
    child<QComboBox>(dialog, "cboInterval")->setCurrentText(QStringLiteral("200"));
    child<QSpinBox>(dialog, "spnFrom")->setValue(2);
    click(dialog, "cmdOK");

    ExportProgress* progress = view->findChild<ExportProgress*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    // Each tick does a part of the work, so the loop runs until the exporter leaves the Running
    // state.
    while (progress->exporter().state() == ShowExport::State::Running) {
        progress->tick();
    }
    EXPECT_EQ(progress->labelText(), QStringLiteral("Кадр 5 из 5"));
    const DecodedGif gif = readGif(path);
    // Frames 2 to 6 were chosen, which makes five images. GIF counts delays in hundredths of a
    // second, so 200 ms reads back as 20.
    ASSERT_EQ(gif.images.size(), 5u);
    EXPECT_EQ(gif.images[0].delay, 20);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Анимация записана в файл %1.").arg(path)});
}

TEST_F(ExportAnimation, CancelledExportLeavesNoFile) {
    // Long enough that a single tick cannot finish it, so the cancel meets an export that is still
    // under way.
    layTrack(30000);
    // Taken after the track is laid, so files made for the effect count on both sides. Comparing
    // the whole list also catches a partial file left under another name.
    const QStringList before = filesInDir();
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    child<QLineEdit>(dialog, "txtFile")->setText(t.dir.path(QStringLiteral("show.gif")));
    click(dialog, "cmdOK");
    ExportProgress* progress = view->findChild<ExportProgress*>();
    ASSERT_NE(progress, nullptr);
    progress->tick();
    // Some frames must be done already, or the cancel would not show that started work is cleaned
    // up.
    EXPECT_GT(progress->exporter().framesDone(), 0);
    click(progress, "cmdCancel");
    EXPECT_EQ(progress->exporter().state(), ShowExport::State::Cancelled);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(filesInDir(), before);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(ExportAnimation, RefusesWhatCannotBeExportedAndKeepsTheDialogOpen) {
    // The track is still empty, so the menu action answers with a message and opens no dialog.
    openDialog();
    EXPECT_EQ(view->findChild<ExportDialog*>(), nullptr);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Трек пуст и выводить нечего!")});

    layTrack(4);
    const QByteArray savedPath = qgetenv("PATH");
    // PATH points to a folder without programs before the dialog opens, so ffmpeg cannot be found
    // even on a machine that has it.
    qputenv("PATH", t.dir.path(QStringLiteral("nothing-here")).toLocal8Bit());
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Without ffmpeg the file dialog offers GIF only.
    click(dialog, "cmdBrowse");
    EXPECT_EQ(prompts.shown.back().text, QStringLiteral("Анимация GIF|*.gif"));
    // Each case has a single mistake: no file, an unknown ending, MP4 without ffmpeg, and a range
    // whose ends lie within 1 to 4 but are the wrong way round.
    const struct {
        const char* file;
        int from;
        int to;
        const char* says;
    } cases[] = {
        {"", 1, 4, "Выберите файл"},
        {"show.png", 1, 4, "GIF (.gif) или видео MP4"},
        {"show.mp4", 1, 4, "ffmpeg"},
        {"show.gif", 3, 2, "с 1 по 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        child<QLineEdit>(dialog, "txtFile")
            ->setText(*c.file ? t.dir.path(QLatin1String(c.file)) : QString());
        child<QSpinBox>(dialog, "spnFrom")->setValue(c.from);
        child<QSpinBox>(dialog, "spnTo")->setValue(c.to);
        // Earlier prompts are dropped, so the count of one below concerns this case alone.
        prompts.shown.clear();
        click(dialog, "cmdOK");
        ASSERT_EQ(prompts.messageTexts().size(), 1);
        EXPECT_TRUE(prompts.messageTexts()[0].contains(QString::fromUtf8(c.says)))
            << prompts.messageTexts()[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
    }
    qputenv("PATH", savedPath);
    EXPECT_EQ(view->findChild<ExportProgress*>(), nullptr);
}

TEST_F(ExportAnimation, AFileThatCannotBeWrittenIsReported) {
    layTrack(3);
    // A plain file stands where the path needs a folder. Writing then fails for any user, which
    // missing permissions would not ensure.
    const QString blocker = t.dir.write(QStringLiteral("plain"), "a file, not a folder");
    const QString path = blocker + QStringLiteral("/show.gif");
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    child<QLineEdit>(dialog, "txtFile")->setText(path);
    click(dialog, "cmdOK");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(prompts.messages()[0].text.contains(path))
        << prompts.messageTexts()[0].toStdString();
    const ExportProgress* progress = view->findChild<ExportProgress*>();
    // The progress window may never have been made or may have been hidden again; it must just not
    // stay on the screen.
    EXPECT_TRUE(!progress || !progress->isVisible());
}

TEST_F(ExportAnimation, AnExistingFileIsReplacedOnlyAfterAYes) {
    layTrack(3);
    const QString path = t.dir.write(QStringLiteral("show.gif"), "older");
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    child<QLineEdit>(dialog, "txtFile")->setText(path);
    click(dialog, "cmdOK"); // answered No
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].buttons, Prompts::Buttons::YesNoDefaultNo);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Файл %1 уже есть. Заменить его?").arg(path));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(view->findChild<ExportProgress*>(), nullptr);
    EXPECT_EQ(TempDir::read(path), QByteArray("older"));

    prompts.answers.push_back(Prompts::Answer::Yes);
    click(dialog, "cmdOK");
    ExportProgress* progress = view->findChild<ExportProgress*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_GE(progress->minimumWidth(),
              progress->fontMetrics().horizontalAdvance(progress->windowTitle()));
    while (progress->exporter().state() == ShowExport::State::Running) {
        progress->tick();
    }
    EXPECT_EQ(readGif(path).images.size(), 3u);
}

// A file chosen in the file dialog is asked about there, once: «Нет» brings the dialog back,
// and a name agreed to there is not asked about again by OK.
TEST_F(ExportAnimation, AFileChosenInTheDialogIsAskedAboutOnce) {
    layTrack(3);
    const QString path = t.dir.write(QStringLiteral("show.gif"), "older");
    ExportDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    prompts.files = {path, path};
    prompts.answers = {Prompts::Answer::No, Prompts::Answer::Yes};
    click(dialog, "cmdBrowse");
    EXPECT_EQ(prompts.fileDialogs().size(), 2u);
    EXPECT_EQ(prompts.fileDialogs()[1].start,
              (DialogMemory::Start{QFileInfo(path).absolutePath(), QStringLiteral("show.gif")}));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList(2, QStringLiteral("Файл %1 уже есть. Заменить его?").arg(path)));
    click(dialog, "cmdOK");
    EXPECT_EQ(prompts.messages().size(), 2u);
    EXPECT_NE(view->findChild<ExportProgress*>(), nullptr);
}

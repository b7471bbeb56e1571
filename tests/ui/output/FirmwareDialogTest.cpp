#include "frmProshivka.h"

#include "FakePrompts.h"
#include "FirmwareImage.h"
#include "TrackFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// GoogleTest builds a new fixture for each test, so queued file names and recorded prompts start
// afresh.
class FirmwareDialog : public ::testing::Test {
protected:
    TrackFixture t;
    FakePrompts prompts;
};

TEST_F(FirmwareDialog, LabelsAndKindsFollowTheProjectType) {
    struct Case {
        uint8_t type;
        const char* caption;
        const char* bytes;
        const char* bits;
    };
    // The type 0 image is one byte a frame with no header: 300 frames give 300 bytes and 2400
    // bits. The others add 7 header bytes to 2, 4 or 8 bytes a frame, so type 7 gives 7 + 8 * 300
    // = 2407 bytes.
    for (const Case& c : {Case{0, "LPT 8 каналов 2 градации", "300", "2400"},
                          Case{1, "LPT 16 каналов 2 градации", "607", "4856"},
                          Case{2, "Контроллер 8 каналов 16 грдаций", "1207", "9656"},
                          Case{7, "Контроллер 16 каналов 16 градаций", "2407", "19256"}}) {
        t.state.ProjectType = c.type;
        t.state.TrackFrames = 300;
        frmProshivka dialog(t.state, prompts);
        EXPECT_EQ(dialog.Label2->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.Label4->text(), QStringLiteral("300"));
        EXPECT_EQ(dialog.Label8->text(), QLatin1String(c.bytes));
        EXPECT_EQ(dialog.Label10->text(), QLatin1String(c.bits));
        // Type 0 alone leaves the headerless image selectable and starts on it. The other types
        // start on the controller image, which has a speed to choose.
        const bool simple = c.type == 0;
        EXPECT_EQ(dialog.Option1[0]->isEnabled(), simple);
        EXPECT_EQ(dialog.Option1[0]->isChecked(), simple);
        EXPECT_EQ(dialog.Option1[1]->isChecked(), !simple);
        EXPECT_EQ(dialog.Combo1->isEnabled(), !simple);
        EXPECT_EQ(dialog.Combo1->currentText(), QStringLiteral("10Гц(100мс)"));
        EXPECT_EQ(dialog.SpeedCode(), 16);
    }
}

// Changing the kind recomputes the size at once: 300 + 7 = 307 bytes, times 8 is 2456 bits. Going
// back drops the header and disables the speed list again.
TEST_F(FirmwareDialog, ChoosingTheControllerImageOnTypeZeroShowsTheHeaderInTheSize) {
    t.state.TrackFrames = 300;
    frmProshivka dialog(t.state, prompts);
    QTest::mouseClick(dialog.Option1[1], Qt::LeftButton);
    EXPECT_EQ(dialog.kind(), FirmwareKind::Controller);
    EXPECT_EQ(dialog.Label8->text(), QStringLiteral("307"));
    EXPECT_EQ(dialog.Label10->text(), QStringLiteral("2456"));
    EXPECT_TRUE(dialog.Combo1->isEnabled());
    QTest::mouseClick(dialog.Option1[0], Qt::LeftButton);
    EXPECT_EQ(dialog.Label8->text(), QStringLiteral("300"));
    EXPECT_FALSE(dialog.Combo1->isEnabled());
}

TEST_F(FirmwareDialog, BuildsTheChosenImageTwiceAlike) {
    t.state.ProjectType = 3;
    t.addToTrack(t.effect(
                     QStringLiteral("a.eff"), 2, [](int c, int f) { return (c + f) % 16; }, 3),
                 2);
    frmProshivka dialog(t.state, prompts);
    dialog.Combo1->setCurrentIndex(0);
    EXPECT_EQ(dialog.SpeedCode(), 0);
    const QString out = t.dir.path(QStringLiteral("out.bin"));
    prompts.files = {out, out};
    dialog.Command1->click();
    const QByteArray first = TempDir::read(out);
    // The second image replaces the first once the user says so.
    prompts.answers = {Prompts::Answer::Yes};
    dialog.Command1->click();
    EXPECT_EQ(TempDir::read(out), first);
    EXPECT_EQ(first.size(), 7 + 16);
    EXPECT_EQ(first.left(7).toHex(), QByteArray("004080ffc00002"));
    EXPECT_EQ(prompts.shown.front().text, QStringLiteral("Прошивки *.BIN|*.bin"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, Prompts::ReplaceTitle);
}

TEST_F(FirmwareDialog, CancelOrEmptyTrackWritesNothingAndFailuresAreShown) {
    frmProshivka dialog(t.state, prompts);
    const QString out = t.dir.path(QStringLiteral("out.bin"));
    prompts.files = {out};
    dialog.Command1->click();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Трек пуст и выводить нечего!")});
    // The empty track is refused before the file dialog asks for a name.
    EXPECT_EQ(prompts.shown.size(), 1u);
    // The queued name is still there, so no save dialog has taken it.
    EXPECT_EQ(prompts.files.size(), 1u);

    // The dialog was built while the track was empty, yet it sees this entry: the track is
    // examined at the click. Nothing here creates the effect file, so the last click fails on it
    // and must leave no output behind.
    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 3);
    prompts.files.clear();
    dialog.Command1->click(); // cancelled: nothing at all
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.shown.back().kind, QStringLiteral("save"));

    prompts.files = {out};
    dialog.Command1->click();
    EXPECT_FALSE(QFile::exists(out));
    // The count runs over the whole test: the empty track message is the first, this failure the
    // second.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages().back().title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(prompts.messages().back().text.contains(QStringLiteral("gone.eff")));
}

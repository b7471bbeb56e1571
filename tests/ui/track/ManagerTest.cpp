/*
 * Checks the list of effects that belong to a project, its preview and the start of a drag from
 * it. Manager shows and changes the lists through ProjectDocument, which works on the MainModule
 * it was given, so tests act on the window and look at the state. Lines of the list count from 0
 * and the slots of the state from 1. File dialogs are answered from the queue in FakePrompts,
 * where an empty queue means a cancelled dialog. The preview is stepped by calling previewTick()
 * and not by waiting for its timer.
 */
#include "Manager.h"
#include "Effect.h"
#include "FakePrompts.h"
#include "MainModule.h"
#include "ManagerListBox.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The order of the members matters: the document is built on the state, and the manager on the
// document and the prompts.
class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() { state.AppFolder = QCoreApplication::applicationDirPath(); }

    // Writes a real effect file and returns its path. The type decides whether a project admits
    // it, and the frames are what the preview counts.
    QString effectFile(const QString& name, uint8_t type, int16_t frames = 10) {
        QString error;
        const QString path = dir.path(name);
        EXPECT_TRUE(writeEffectFile(path, Effect(type, frames), &error)) << error.toStdString();
        return path;
    }
    // Chooses `path` in the file dialog of the open button.
    void add(const QString& path) {
        // The name has to be queued before the click, because the dialog asks for it while the
        // click is being handled.
        prompts.files.push_back(path);
        QTest::mouseClick(manager.Command1, Qt::LeftButton);
    }
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < manager.List1->count(); ++i) {
            out << manager.List1->item(i)->text();
        }
        return out;
    }
    void select(int line) { manager.List1->setCurrentRow(line); }

    MainModule state;
    FakePrompts prompts;
    ProjectDocument project{state};
    Manager manager{project, prompts};
    TempDir dir;
};

} // namespace

// An effect is admitted when its type is not above the project's: project 2 takes types 0, 1 and 2
// and refuses 3. Project 7 lies above all four types and takes each of them.
TEST_F(ManagerTest, TypeOfTheEffectMustSuitTheProject) {
    // Rows: project type, then whether effect types 0..3 are admitted.
    const struct {
        uint8_t project;
        std::array<bool, 4> admits;
    } table[] = {
        {0, {true, false, false, false}}, {1, {true, true, false, false}},
        {2, {true, true, true, false}},   {3, {true, true, true, true}},
        {7, {true, true, true, true}},
    };
    for (const auto& row : table) {
        for (uint8_t t = 0; t < 4; ++t) {
            // Each pair gets a state and a window of its own, so the count is 1 after an accepted
            // file and 0 after a refused one.
            MainModule s;
            s.ProjectType = row.project;
            FakePrompts p;
            ProjectDocument d(s);
            Manager m(d, p);
            p.files = {effectFile(QStringLiteral("t%1.eff").arg(t), t)};
            m.openEffect();
            const bool added = s.ManagerCount == 1;
            EXPECT_EQ(added, row.admits[t])
                << "project " << int(row.project) << " effect " << int(t);
            if (!added) {
                ASSERT_EQ(p.messages().size(), 1u);
                EXPECT_EQ(p.messages()[0].text,
                          QStringLiteral("Выбранный эффект не подходит к типу проекта"));
                EXPECT_EQ(p.messages()[0].title, QStringLiteral("Ошибка"));
                EXPECT_EQ(p.messages()[0].icon, Prompts::Icon::Critical);
                EXPECT_EQ(m.List1->count(), 0);
            }
        }
    }
}

TEST_F(ManagerTest, AddingFillsTheSlotsAndEnablesTheButtons) {
    EXPECT_FALSE(manager.Command2->isEnabled());
    EXPECT_FALSE(manager.Command3->isEnabled());
    const QString path = effectFile(QStringLiteral("волна, 2.eff"), 0);
    add(path);
    // The same file may be listed twice, and each adding takes a slot of its own.
    add(path);
    EXPECT_EQ(lines(),
              QStringList({QStringLiteral("волна, 2.eff"), QStringLiteral("волна, 2.eff")}));
    EXPECT_EQ(state.ManagerCount, 2);
    EXPECT_EQ(state.ManagerPaths[2], path);
    EXPECT_EQ(state.ManagerNames[1], QStringLiteral("волна, 2.eff"));
    EXPECT_TRUE(manager.Command2->isEnabled());
    EXPECT_TRUE(manager.Command3->isEnabled());
    // Every change of the lists can be undone and counts as a change of the project.
    EXPECT_TRUE(state.ProjectDirty);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Эффекты *.eff|*.eff"));
}

TEST_F(ManagerTest, CancelledDialogChangesNothing) {
    // No file is queued, so the dialog comes back without a name. That is no error, and no message
    // is given.
    QTest::mouseClick(manager.Command1, Qt::LeftButton);
    EXPECT_EQ(state.ManagerCount, 0);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ManagerTest, FullListIsRefusedAfterTheFileDialog) {
    ProjectData full;
    // The paths need not exist: opening a project takes them as they are, without reading the
    // effects.
    for (int k = 1; k <= 255; ++k) {
        full.managerPaths << QStringLiteral("/fx/%1.eff").arg(k);
    }
    project.open(full);
    add(effectFile(QStringLiteral("one.eff"), 0));
    // The limit is checked only once a file has been chosen, so the dialog comes first and the
    // refusal second. The list stays at 255.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Слишком много открытых эффектов"));
    EXPECT_EQ(prompts.shown[1].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(prompts.shown[1].icon, Prompts::Icon::None);
    EXPECT_EQ(state.ManagerCount, 255);
    EXPECT_EQ(manager.List1->count(), 255);
}

TEST_F(ManagerTest, UnreadableOrDamagedFileIsRefusedWithItsReason) {
    // The length is given because the first byte is zero; without it the array would be built from
    // a C string and end up empty.
    const QString damaged =
        dir.write(QStringLiteral("short.eff"), QByteArray("\x00\x05\x00\x01", 4));
    // Two different failures, a file that is not there and one that cannot be decoded, must both
    // name the path and add nothing.
    for (const QString& path : {dir.path(QStringLiteral("absent.eff")), damaged}) {
        prompts.shown.clear();
        add(path);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_TRUE(prompts.messages()[0].text.contains(path))
            << prompts.messages()[0].text.toStdString();
        EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);
    }
    EXPECT_EQ(state.ManagerCount, 0);
    EXPECT_EQ(manager.List1->count(), 0);
}

TEST_F(ManagerTest, RemovalShiftsTheLaterSlotsDown) {
    // Rows: line removed, the names left.
    const struct {
        int line;
        QStringList left;
    } table[] = {
        {1, {"a.eff", "c.eff"}},
        {2, {"a.eff", "b.eff"}},
        {0, {"b.eff", "c.eff"}},
    };
    for (const auto& row : table) {
        MainModule s;
        s.ProjectType = 3;
        FakePrompts p;
        ProjectDocument d(s);
        Manager m(d, p);
        for (const char* name : {"a.eff", "b.eff", "c.eff"}) {
            p.files = {effectFile(QLatin1String(name), 0)};
            m.openEffect();
        }
        m.List1->setCurrentRow(row.line);
        m.removeEffect();
        EXPECT_EQ(s.ManagerCount, 2);
        EXPECT_EQ(s.ManagerNames[1], row.left[0]);
        EXPECT_EQ(s.ManagerNames[2], row.left[1]);
        EXPECT_EQ(fileNameOf(s.ManagerPaths[2]), row.left[1]);
        EXPECT_EQ(m.List1->count(), 2);
        EXPECT_EQ(m.List1->item(1)->text(), row.left[1]);
        // The removal leaves no line selected, so removing again at once does not take the
        // neighbour too.
        EXPECT_EQ(m.selectedLine(), -1);
    }
}

TEST_F(ManagerTest, RemovingTheOnlyEntryLeavesTheButtonsEnabledAndInert) {
    add(effectFile(QStringLiteral("only.eff"), 0));
    select(0);
    manager.removeEffect();
    EXPECT_EQ(state.ManagerCount, 0);
    EXPECT_EQ(manager.List1->count(), 0);
    EXPECT_TRUE(manager.Command2->isEnabled());
    EXPECT_TRUE(manager.Command3->isEnabled());
    // Both buttons are still enabled, but with no line selected a click does nothing and says
    // nothing.
    QTest::mouseClick(manager.Command2, Qt::LeftButton);
    QTest::mouseClick(manager.Command3, Qt::LeftButton);
    EXPECT_EQ(state.ManagerCount, 0);
    EXPECT_FALSE(manager.preview().playing());
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ManagerTest, PreviewShowsEachFrameThenStopsByItself) {
    // Type 2 with three frames. setValue() takes the box, the frame and the brightness, with boxes
    // and frames counted from 1.
    Effect e(2, 3);
    e.setValue(1, 1, 8);
    e.setValue(16, 3, 15);
    QString error;
    const QString path = dir.path(QStringLiteral("three.eff"));
    ASSERT_TRUE(writeEffectFile(path, e, &error));
    // The project must admit type 2, or the file would be refused and there would be nothing to
    // play.
    state.ProjectType = 2;
    add(path);
    select(0);
    QTest::mouseClick(manager.Command3, Qt::LeftButton);
    EXPECT_TRUE(manager.Timer1->isActive());
    EXPECT_EQ(manager.Timer1->interval(), 100);
    EXPECT_EQ(manager.Command3->toolTip(), QStringLiteral("Остановить"));

    // The space belongs to each number and is not padding to a width: with ten frames the text is
    // " 1/ 10".
    const char* counters[] = {" 1/ 3", " 2/ 3", " 3/ 3"};
    for (const char* counter : counters) {
        manager.previewTick();
        EXPECT_EQ(manager.Label1->text(), QLatin1String(counter));
    }
    // Box 16 is Picture1[15]. It was given brightness 15 in the third frame, hence 15 * 16 = 240.
    EXPECT_EQ(manager.Picture1[15]->palette().color(QPalette::Window), QColor(240, 240, 240));
    // The third tick showed the last frame; it takes a fourth to stop. The position goes back to 0
    // while the label keeps the last count.
    manager.previewTick();
    EXPECT_FALSE(manager.preview().playing());
    EXPECT_FALSE(manager.Timer1->isActive());
    EXPECT_EQ(manager.preview().framePos(), 0);
    EXPECT_EQ(manager.Command3->toolTip(), QStringLiteral("Воспроизвести"));
    EXPECT_EQ(manager.Label1->text(), QStringLiteral(" 3/ 3"));
}

TEST_F(ManagerTest, BoxGreyIsSixteenTimesTheBrightness) {
    Effect e(0, 1);
    e.setValue(1, 1, 8);
    QString error;
    const QString path = dir.path(QStringLiteral("grey.eff"));
    ASSERT_TRUE(writeEffectFile(path, e, &error));
    add(path);
    select(0);
    manager.togglePreview();
    manager.previewTick();
    // Brightness 8 gives 8 * 16 = 128 in all three colours, and a box never set stays at 0, black.
    EXPECT_EQ(manager.Picture1[0]->palette().color(QPalette::Window), QColor(128, 128, 128));
    EXPECT_EQ(manager.Picture1[1]->palette().color(QPalette::Window), QColor(0, 0, 0));
}

TEST_F(ManagerTest, StopButtonRestoresTheTooltipAndKeepsTheLastFrame) {
    add(effectFile(QStringLiteral("ten.eff"), 0));
    select(0);
    manager.togglePreview();
    manager.previewTick();
    // The same call starts and stops the preview. Stopping resets the position but leaves the
    // label at the frame last shown.
    manager.togglePreview();
    EXPECT_FALSE(manager.Timer1->isActive());
    EXPECT_EQ(manager.preview().framePos(), 0);
    EXPECT_EQ(manager.Command3->toolTip(), QStringLiteral("Воспроизвести"));
    EXPECT_EQ(manager.Label1->text(), QStringLiteral(" 1/ 10"));
}

TEST_F(ManagerTest, PreviewOfAFileGoneSinceAddingIsRefused) {
    const QString path = effectFile(QStringLiteral("gone.eff"), 0);
    add(path);
    QFile::remove(path);
    select(0);
    // The file is read when the preview starts and not kept from the adding, so one deleted in
    // between is refused here and the timer stays off.
    manager.togglePreview();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_FALSE(manager.preview().playing());
    EXPECT_FALSE(manager.Timer1->isActive());
    EXPECT_EQ(manager.Command3->toolTip(), QStringLiteral("Воспроизвести"));
}

TEST_F(ManagerTest, DoubleClickArmsAndAPressStartsADragWithTheIcon) {
    add(effectFile(QStringLiteral("a.eff"), 0));
    std::vector<QPixmap> dragged;
    QStringList formats;
    // Running a drag for real would wait for the mouse to be released. The replacement returns at
    // once and notes what the drag carried.
    manager.List1->setRunDrag([&](QDrag& drag) {
        dragged.push_back(drag.pixmap());
        formats = drag.mimeData()->formats();
    });
    manager.show();
    const QPoint onLine = manager.List1->visualItemRect(manager.List1->item(0)).center();
    QTest::mouseDClick(manager.List1->viewport(), Qt::LeftButton, {}, onLine);
    EXPECT_TRUE(state.DragArmed);
    EXPECT_TRUE(manager.List1->armed());
    EXPECT_EQ(manager.selectedLine(), 0);
    // Compared as images, since pixmaps have no equality operator.
    EXPECT_EQ(manager.List1->viewport()->cursor().pixmap().toImage(),
              manager.List1->armedPointer().pixmap().toImage());
    // Forgets whatever the double click may have started, so the count below is that of the single
    // press.
    dragged.clear();
    QTest::mousePress(manager.List1->viewport(), Qt::LeftButton, {}, onLine);
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0].toImage(), manager.List1->dragIcon().toImage());
    EXPECT_EQ(formats, QStringList{QLatin1String(ManagerEntryMime)});
}

TEST_F(ManagerTest, OwnDragDroppedBackOnTheListDisarmsIt) {
    manager.arm();
    QMimeData foreign;
    foreign.setText(QStringLiteral("text"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, {});
    // A list gets its drag events on the viewport, so that is where they are sent. Data of another
    // format is not accepted.
    QCoreApplication::sendEvent(manager.List1->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());

    QMimeData own;
    // The entry is empty: having the format is enough for the drag to be known as the list's own.
    own.setData(QLatin1String(ManagerEntryMime), QByteArray());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &own, Qt::LeftButton, {});
    QCoreApplication::sendEvent(manager.List1->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Entering the list does not disarm it; the drop does, both in the shared state and in the
    // list.
    EXPECT_TRUE(state.DragArmed);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &own, Qt::LeftButton, {});
    QCoreApplication::sendEvent(manager.List1->viewport(), &drop);
    EXPECT_FALSE(state.DragArmed);
    EXPECT_FALSE(manager.List1->armed());
    // The attribute is off once the viewport has no cursor of its own, so the armed pointer is
    // gone as well.
    EXPECT_FALSE(manager.List1->viewport()->testAttribute(Qt::WA_SetCursor));
}

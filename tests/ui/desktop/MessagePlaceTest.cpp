// Where the program's own message boxes open on a desktop: over the window they speak of.
#include "Effect.h"
#include "Eventually.h"
#include "ExportDialog.h"
#include "ExportProgress.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "ProjectFile.h"
#include "QtPrompts.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "TempDir.h"
#include "View.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessagePlace, TheExportsLastWordOpensOverTheSceneEditorThatStartedIt) {
    TempDir dir;
    MainModule state;
    QtPrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    MDIForm1 window(state, prompts, port, registry);
    prompts.setMainWindow(&window);
    window.show();
    window.move(0, 0);
    // Long enough for the progress to become the active window, as a real export's does.
    const QString effect = dir.write(QStringLiteral("a.eff"), encodeEffect(Effect(0, 32000)));
    window.project().open(ProjectData{0, {effect}, QStringList(12, effect)});
    window.showSceneEditor();
    View& view = window.view();
    view.move(900, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The window manager moves a window that is shown when it gets to it; a dialog placed before
    // that would be placed over where the editor was.
    // (It lands within its frame's title of where it was asked to.)
    const auto nearTheMove = [&] {
        return (view.frameGeometry().topLeft() - QPoint(900, 400)).manhattanLength() < 40;
    };
    QDeadlineTimer moved(5000);
    while (!nearTheMove() && !moved.hasExpired()) {
        QTest::qWait(20);
    }
    ASSERT_TRUE(nearTheMove()) << view.frameGeometry().x() << "," << view.frameGeometry().y();

    // The box is read and closed as it opens: its modal loop runs inside the export's end.
    QString said;
    QPoint boxCentre;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible() && said.isEmpty()) {
            said = box->text();
            boxCentre = box->frameGeometry().center();
            box->accept();
        }
    });
    watch.start(50);
    view.findChild<QAction*>(QStringLiteral("mnuExportAnimation"))->trigger();
    auto* dialog = view.findChild<ExportDialog*>();
    ASSERT_NE(dialog, nullptr);
    const QString gif = dir.path(QStringLiteral("show.gif"));
    dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(gif);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    ASSERT_EVENTUALLY(view.findChild<ExportProgress*>() &&
                          view.findChild<ExportProgress*>()->isActiveWindow(),
                      5000);
    ASSERT_EVENTUALLY(!said.isEmpty(), 60000);

    EXPECT_EQ(said, QStringLiteral("Анимация записана в файл %1.").arg(gif));
    const QPoint sceneCentre = view.frameGeometry().center();
    EXPECT_LT((boxCentre - sceneCentre).manhattanLength(), 80)
        << boxCentre.x() << "," << boxCentre.y() << " against the scene editor's "
        << sceneCentre.x() << "," << sceneCentre.y();
}

// A run of the program for the crash tests: the main window over a recovery folder, as the
// program starts it, with an effect opened and edited as the editor's clicks would edit it, and
// a point placed on the scene.
// The real program has no way to be told from outside to edit; this one edits at once, takes
// its copies without waiting out the timer, says "ready" and then either runs until it is
// killed ("edit") or closes its windows and ends as a user's exit would ("exit").
//
//   recovery_child edit|exit ROOT EFFECT
#include "Autosave.h"
#include "EffEditor.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "RecordingPortIo.h"
#include "Recovery.h"
#include "Registry.h"
#include "SceneDocument.h"
#include "View.h"

#include <QApplication>
#include <QDialog>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: recovery_child edit|exit ROOT EFFECT\n", stderr);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Recovery recovery(QString::fromLocal8Bit(argv[2]));
    QString error;
    if (!recovery.begin(&error)) {
        std::fputs(qPrintable(error), stderr);
        return 1;
    }
    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    MDIForm1 window(state, prompts, port, registry);
    window.setShowModal([](QDialog&) {});
    window.setRecovery(recovery);
    window.show();
    window.openEffectFile(QString::fromLocal8Bit(argv[3]));
    EffectDocument& doc = window.effEditor()->document();
    doc.press(1, 1, true);
    doc.fade({2, 3, 1, 10}, true);
    window.view().document().placePoint(QPoint(31, 47));
    for (Autosave* autosave : window.findChildren<Autosave*>() +
                                  window.effEditor()->findChildren<Autosave*>() +
                                  window.view().findChildren<Autosave*>()) {
        autosave->tick();
    }
    recovery.writer().finish();
    std::puts("ready");
    std::fflush(stdout);
    if (mode == QLatin1String("exit")) {
        window.close();
        return 0;
    }
    return app.exec();
}

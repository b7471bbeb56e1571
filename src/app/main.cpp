#include "Artwork.h"
#include "CommandLine.h"
#include "FontWarmUp.h"
#include "Fonts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "PortIo.h"
#include "QtPrompts.h"
#include "QtTranslation.h"
#include "Recovery.h"
#include "Registry.h"
#include "StartStyle.h"
#include "View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Qt's own warnings are English and about its insides ("Pixmap is a null pixmap", a sound
// server's complaints): what they mean for the user is said in the program's words where it
// matters. A developer sees them with LUMIVOR_DEBUG=1.
void developerMessagesOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The one that ends the program is still told.
    if (type == QtFatalMsg) {
        std::fputs(qUtf8Printable(message + u'\n'), stderr);
    }
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariable("LUMIVOR_DEBUG") != QLatin1String("1")) {
        qInstallMessageHandler(developerMessagesOnly);
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (!arguments.isEmpty()) {
        // Command-line verbs need no display.
        QCoreApplication app(argc, argv);
        if (const std::optional<int> status = runCommandLine(arguments)) {
            return *status;
        }
    }

#ifdef __GLIBC__
    // In the windows, blocks of a megabyte and more (decoded music, big pictures) get pages of
    // their own that go back to the system when freed. Left to itself the allocator raises that
    // bar after the first such block is freed, and the next ones stay resident in a thread's heap
    // for the whole run. The verbs, short runs that export frame after frame, keep its own way.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const FontWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setStyle(new StartStyle);
    QApplication::setApplicationName(QStringLiteral("Lumivor"));
    QApplication::setApplicationVersion(QStringLiteral(LUMIVOR_VERSION));
    // The desktop matches the windows to the installed desktop file, its name and its icon, by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMIVOR_APP_ID));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::appIcon(64))));
    installQtRussian(app);
    setUpDesignFonts();

    MainModule state;
    QtPrompts prompts;
    // Made before the window and ended after it, so that the window's documents take their
    // copies away before the run's recovery folder goes.
    Recovery recovery;
    NoRegistry registry;
    std::unique_ptr<PortIo> port = makePortIo();
    MDIForm1 window(state, prompts, *port, registry);
    prompts.setMainWindow(&window);
    window.show();
    // The run's recovery folder, its lock and its writer's thread are set up once the window is
    // on its way to the screen: nothing is there to copy before a file is opened.
    QString recoveryError;
    const bool keepingCopies = recovery.begin(&recoveryError);
    if (keepingCopies) {
        window.setRecovery(recovery);
    } else {
        prompts.error(recoveryError);
    }
    const StartFiles files = startFiles(arguments).value_or(StartFiles{});
    if (!files.project.isEmpty()) {
        window.openProjectFile(files.project);
    }
    if (!files.effect.isEmpty()) {
        window.openEffectFile(QFileInfo(files.effect).absoluteFilePath());
    }
    if (!files.scene.isEmpty()) {
        window.view().openSceneFiles(files.scene, files.picture);
        window.showSceneEditor();
    }
    window.offerRecovery();
    return app.exec();
}

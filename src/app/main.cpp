#include "Artwork.h"
#include "CommandLine.h"
#include "Fonts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "PortIo.h"
#include "QtPrompts.h"
#include "QtTranslation.h"
#include "Registry.h"
#include "View.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <memory>

int main(int argc, char* argv[]) {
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivor"));
    QApplication::setApplicationVersion(QStringLiteral(LUMIVOR_VERSION));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::appIcon(64))));
    installQtRussian(app);
    setUpDesignFonts();

    MainModule state;
    QtPrompts prompts;
    NoRegistry registry;
    std::unique_ptr<PortIo> port = makePortIo();
    MDIForm1 window(state, prompts, *port, registry);
    window.show();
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
    return app.exec();
}

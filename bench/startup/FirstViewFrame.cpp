// The floor of bench/start.sh: the frame of Lumivor's first view with nothing of Lumivor in it.
// The main window at its size with its five menus, two titled child windows in its work area
// (a short list, a label), and the scene's window beside it with its three menus: the text,
// the frames and the two windows every Qt Widgets program pays for to show this much. It spares
// itself what Lumivor spares itself: fontconfig's configuration is read on a thread while the
// display connects, and the program's start style and window icon keep the menu bar and the
// child windows from making Qt load every picture plugin.
#include "Artwork.h"
#include "StartStyle.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <fontconfig/fontconfig.h>

#include <initializer_list>
#include <thread>

namespace {
void addMenus(QMainWindow& window, std::initializer_list<const char*> titles) {
    for (const char* title : titles) {
        window.menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Открыть"));
    }
}
} // namespace

int main(int argc, char** argv) {
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setStyle(new StartStyle);
    // With an icon of their own, the windows ask the style for none of its pictures.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::appIcon(64))));
    fontconfig.join();

    QMainWindow main;
    main.resize(857, 460);
    addMenus(main, {"Файл", "Правка", "Показать", "Настройки", "Инфо"});
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("running-light.eff"), QStringLiteral("fill-and-empty.eff"),
                    QStringLiteral("fade-in-out.eff"), QStringLiteral("strobe.eff")});
    // The child windows' frames have the buttons Lumivor's have.
    const Qt::WindowFlags frame = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    area->addSubWindow(list, frame)->setWindowTitle(QStringLiteral("Менеджер Эффектов"));
    area->addSubWindow(new QLabel(QStringLiteral("120 (1)")), frame)
        ->setWindowTitle(QStringLiteral("Трек"));

    QMainWindow scene;
    scene.resize(536, 406);
    addMenus(scene, {"Файл", "Вид", "Правка"});
    scene.setCentralWidget(new QLabel(QStringLiteral("Рисование")));
    scene.show();
    main.show();
    return app.exec();
}

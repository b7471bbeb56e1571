// The yardstick of bench/start.sh: the least a Qt Widgets program does to put a window on the
// screen. It stays until bench/start.sh ends it, so its memory can be read beside Lumivor's.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}

// Writes the run-time pictures into the folder given, so they lie beside the program, and the
// application icon in the sizes the desktop asks for.
#include "Artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_pictures FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    using Artwork::RunTimePicture;
    for (RunTimePicture picture : {RunTimePicture::Play, RunTimePicture::Stop,
                                   RunTimePicture::LockOpen, RunTimePicture::LockClosed}) {
        const QString path = Artwork::picturePath(folder, picture);
        QImageWriter writer(path);
        if (!writer.write(Artwork::draw(picture))) {
            QTextStream(stderr) << "make_pictures: " << path << ": " << writer.errorString()
                                << "\n";
            return 1;
        }
    }
    // The application icon for the desktop's icon theme, one file per size.
    for (int size : {48, 64, 128, 256}) {
        const QString path = folder + QStringLiteral("/icons/%1/lumivor.png").arg(size);
        QDir().mkpath(QFileInfo(path).path());
        if (!Artwork::appIcon(size).save(path)) {
            QTextStream(stderr) << "make_pictures: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}

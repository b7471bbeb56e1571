// Writes the run-time pictures into the folder given, so they lie beside the program.
#include "Artwork.h"

#include <QCoreApplication>
#include <QDir>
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
    return 0;
}

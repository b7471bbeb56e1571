#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <optional>

// The program's own drawings: the run-time pictures written beside the executable and the
// pictures of the graphical buttons, all painted in code so they need no image files in the tree.
namespace Artwork {

enum class RunTimePicture { Play, Stop, LockOpen, LockClosed };

// The file name a run-time picture is stored under in the program folder.
QString fileName(RunTimePicture picture);
QImage draw(RunTimePicture picture);

// The path of a run-time picture: the program folder followed by the file name.
QString picturePath(const QString& appFolder, RunTimePicture picture);
// Loads a run-time picture; a picture that cannot be loaded gives nothing, and the caller
// leaves its button as it was.
std::optional<QIcon> loadPicture(const QString& appFolder, RunTimePicture picture);

// The program's icon: a lit bulb over a string of lamps.
QImage appIcon(int size);

// A button picture painted by `paint` into a square of `size` pixels.
QIcon drawnIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint);

// Glyphs shared by several windows' buttons.
QIcon playGlyph();
QIcon stopGlyph();
QIcon pauseGlyph();
QIcon loopGlyph();
QIcon openGlyph();
QIcon saveGlyph();
QIcon newGlyph();
QIcon addGlyph();
QIcon removeGlyph();
QIcon arrowGlyph(bool left);
QIcon zoomGlyph(bool in);
QIcon lockGlyph(bool locked);

} // namespace Artwork

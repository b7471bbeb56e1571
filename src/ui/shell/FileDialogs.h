#pragma once

#include <QFileDialog>

// Qt's own file dialog as the program shows it, whatever the machine's locale and desktop: in
// Russian, sizes and dates included, with columns wide enough for them, starting at the file last
// chosen for the same kind of file, and never reading a file to show it.
void prepareFileDialog(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode);

// The path a save dialog gives back, with the extension of the chosen filter ("Видео MP4
// (*.mp4)") added when the typed name has none.
QString withChosenExtension(const QString& path, const QString& chosenFilter);

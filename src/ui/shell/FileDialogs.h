#pragma once

#include "DialogMemory.h"

#include <QFileDialog>

// Qt's own file dialog as the program shows it, whatever the machine's locale and desktop: in
// Russian, folders, sizes and dates included, with columns wide enough for them, starting at
// `start`, and never reading a file to show it.
void prepareFileDialog(QFileDialog& dialog, const QString& filter, QFileDialog::AcceptMode mode,
                       const DialogMemory::Start& start = {});

// A file's size as the dialogs show it: «512 Б», «3,0 КБ», «1,5 МБ», «2,0 ГБ».
QString fileSizeText(qint64 bytes);

// The path a save dialog gives back, with the extension of the chosen filter ("Видео MP4
// (*.mp4)") added when the typed name has none.
QString withChosenExtension(const QString& path, const QString& chosenFilter);

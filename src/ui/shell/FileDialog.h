#pragma once

#include <QFileDialog>

#include <memory>

// One of the program's file dialogs: Qt's own, told never to read a file to show it. Qt's usual
// icons and type names come from a file's contents when its name says nothing, and reading some
// files in /proc (the kernel log, for one) waits for ever, which froze the whole program as soon
// as a dialog showed such a folder. Here a file's icon and type come from its name alone.
// `start` is a folder or a file, which is then chosen already.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const QString& start,
                                            const QString& filter, QFileDialog::AcceptMode mode);

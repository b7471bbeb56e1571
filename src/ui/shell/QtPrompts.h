#pragma once

#include "Prompts.h"

class QFileDialog;
class QMessageBox;
class QWidget;

// The prompts as real Qt message boxes, file dialogs, colour dialogs and the system beep.
class QtPrompts : public Prompts {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    QString openFile(const QString& filter) override;
    QString saveFile(const QString& filter) override;
    std::optional<QColor> chooseColor(const QColor& preset) override;
    void beep() override;

    // The program's "description|patterns|..." filters for Qt's file dialogs: "Эффекты *.eff|*.eff"
    // becomes "Эффекты (*.eff)", "*.scn|*.scn" stays "*.scn".
    static QString qtFilter(const QString& filter);

    // Room a window manager takes beside a title for its icon and buttons.
    static constexpr int TitleButtonsRoom = 120;
    // Fills a message box as `message` shows it, wide enough for its whole title.
    static void prepare(QMessageBox& box, const QString& text, const QString& title, Icon icon,
                        Buttons buttons);

private:
    // Runs a file dialog and remembers what it gave.
    QString chooseFile(QFileDialog& dialog);

    QString m_lastPath; // each dialog starts with the file name last chosen
};

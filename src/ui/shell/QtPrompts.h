#pragma once

#include "Prompts.h"

#include <QPointer>

class QMessageBox;
class QWidget;

// The prompts as real Qt message boxes, file dialogs, colour dialogs and the system beep.
class QtPrompts : public Prompts {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor& preset) override;
    void beep() override;

    // The window a box is centred on when no window of the program is active (as when one box
    // follows another that has just closed).
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    // What a box or dialog is shown over: the active window, else the window the last box or
    // dialog was shown over while it is on screen (a box that follows a file dialog or another
    // box belongs to the same window, which the desktop then makes active again), else the main
    // window.
    QWidget* dialogParent() const;

    // The program's "description|patterns|..." filters for Qt's file dialogs: "Эффекты *.eff|*.eff"
    // becomes "Эффекты (*.eff)", "*.scn|*.scn" stays "*.scn".
    static QString qtFilter(const QString& filter);

    // Fills a message box as `message` shows it, wide enough for its whole title.
    static void prepare(QMessageBox& box, const QString& text, const QString& title, Icon icon,
                        Buttons buttons);

protected:
    QString chooseFile(const QString& filter, FileDialogMode mode,
                       const DialogMemory::Start& start) override;

private:
    QPointer<QWidget> m_mainWindow;
    mutable QPointer<QWidget> m_lastOwner;
};

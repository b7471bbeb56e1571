#pragma once

#include "DialogMemory.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <optional>

// Every message box, question, file dialog, colour dialog and beep of the program goes through
// this interface, so that windows can be driven by tests that answer the prompts themselves.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    // YesNoDefaultNo is a question whose Enter must not destroy anything.
    enum class Buttons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompts() = default;

    virtual Answer message(const QString& text, const QString& title, Icon icon = Icon::None,
                           Buttons buttons = Buttons::Ok) = 0;
    // A filter is "description|pattern" pairs joined by "|". Cancelling returns an empty path.
    // Each dialog starts where DialogMemory::startOf says, beside `documentFile` (the file of the
    // asking window's document, when it has one) or the open project.
    QString openFile(const QString& filter, const QString& documentFile = {});
    // A save dialog gives the name as typed; a name chosen that is already a file is replaced only
    // once the user says so, and «Нет» brings the dialog back.
    QString saveFile(const QString& filter);
    // A save dialog that gives a name typed without an extension the one of the type chosen in
    // the dialog.
    QString saveFileOfType(const QString& filter);
    // The save dialog for a document: one that belongs to a file (opened, saved, or restored from
    // a copy of it) starts at that file, and saving it there again asks nothing; a new one is
    // offered no name.
    QString saveFileFor(const QString& filter, const QString& documentFile);
    // The question before a save replaces the file at `path`.
    bool confirmReplace(const QString& path);
    static inline const QString ReplaceTitle = QStringLiteral("Замена файла");
    // The open project's file, beside which the first dialog of each kind opens.
    void setProjectFile(const QString& path) { m_projectFile = path; }
    // A file of this kind chosen in a dialog, or taken without one (from the command line, the
    // recent files, the manager): the next dialog of the kind starts at it.
    void remember(const QString& filter, const QString& path);

    virtual std::optional<QColor> chooseColor(const QColor& preset) = 0;
    virtual void beep() = 0;

    // The common shapes of message the program shows.
    void error(const QString& text) { message(text, QStringLiteral("Ошибка"), Icon::Critical); }
    bool askYesNo(const QString& text, const QString& title) {
        return message(text, title, Icon::None, Buttons::YesNo) == Answer::Yes;
    }
    // Before unsaved changes would be lost: Да runs `save` and goes on only when it saved, Нет
    // goes on without saving, Отмена stops. Gives whether to go on.
    template <typename Save>
    bool settleChanges(const QString& text, const QString& title, Save save) {
        switch (message(text, title, Icon::Question, Buttons::YesNoCancel)) {
        case Answer::Yes:
            return save();
        case Answer::No:
            return true;
        default:
            return false;
        }
    }

protected:
    enum class FileDialogMode { Open, Save, SaveOfType };
    // One file dialog shown, starting at `start`; the path chosen (for SaveOfType with the
    // extension of the type chosen added), or empty when cancelled.
    virtual QString chooseFile(const QString& filter, FileDialogMode mode,
                               const DialogMemory::Start& start) = 0;

private:
    QString askSave(const QString& filter, FileDialogMode mode, DialogMemory::Purpose purpose,
                    const QString& documentFile);
    DialogMemory::Start startOf(const QString& filter, DialogMemory::Purpose purpose,
                                const QString& documentFile) const;

    QString m_projectFile;
    // The kinds of file (DialogMemory::kindOf) a file was chosen for in this run.
    QSet<QString> m_kindsChosen;
};

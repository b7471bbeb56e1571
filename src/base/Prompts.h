#pragma once

#include "DialogMemory.h"

#include <QColor>
#include <QString>

#include <optional>

// Every message box, question, file dialog, colour dialog and beep of the program goes through
// this interface, so that windows can be driven by tests that answer the prompts themselves.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompts() = default;

    virtual Answer message(const QString& text, const QString& title, Icon icon = Icon::None,
                           Buttons buttons = Buttons::Ok) = 0;
    // A filter is "description|pattern" pairs joined by "|". Cancelling returns an empty path.
    virtual QString openFile(const QString& filter) = 0;
    virtual QString saveFile(const QString& filter) = 0;
    // A save dialog that gives a name typed without an extension the one of the type chosen in
    // the dialog (saveFile writes the name as typed).
    virtual QString saveFileOfType(const QString& filter) { return saveFile(filter); }
    // The save dialog for a document that belongs to a file (opened, saved, or restored from a
    // copy of it): it starts at that file, in its folder, rather than at the last one chosen.
    QString saveFileFor(const QString& filter, const QString& documentFile) {
        DialogMemory::remember(filter, documentFile);
        return saveFile(filter);
    }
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
};

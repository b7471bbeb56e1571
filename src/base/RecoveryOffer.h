#pragma once

#include "RecoveryCopy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Recovery;

// What the start of the program offers of the work a run left unsaved, and what each answer
// does. Restoring hands each copy's bytes to the window of its kind; one window holds one
// document, so of several copies of a kind only the newest is restored and the others stay for
// the next start. A copy that cannot be read or restored is reported and stays too.
class RecoveryOffer {
public:
    // Opens `bytes` as a changed document that belongs to `original`; `error` says why not.
    using Restore =
        std::function<bool(const RecoveryCopy& copy, const QByteArray& bytes, QString* error)>;

    RecoveryOffer(Recovery& recovery, std::vector<RecoveryCopy> copies);

    const std::vector<RecoveryCopy>& copies() const { return m_copies; }
    // The list as the user sees it: which file, when it was taken.
    static QString fileText(const RecoveryCopy& copy);
    static QString timeText(const RecoveryCopy& copy);

    // «Восстановить»: gives the texts of what could not be restored.
    QStringList restore(const Restore& open);
    // «Удалить»: every copy is taken away.
    void discardAll();

private:
    Recovery& m_recovery;
    std::vector<RecoveryCopy> m_copies;
};

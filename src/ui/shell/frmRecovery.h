#pragma once

#include "RecoveryCopy.h"

#include <QDialog>

#include <functional>
#include <vector>

class Prompts;
class QLabel;
class QPushButton;
class QTreeWidget;

// Shown once at start when a run left unsaved work behind: the copies found (which file, when)
// and what to do with them. Enter restores; the close box is «Позже»; «Удалить» asks first, as
// the copies cannot come back.
class frmRecovery : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Restore, Discard, Later };
    using Answer = std::function<void(Choice)>;

    frmRecovery(const std::vector<RecoveryCopy>& copies, Prompts& prompts, Answer answer,
                QWidget* parent = nullptr);

    QLabel* Label1;          // «Найдена несохранённая работа…»
    QTreeWidget* List1;      // the copies: file and time
    QPushButton* cmdRestore; // open every copy in its window, changed
    QPushButton* cmdDelete;  // take the copies away, once the user says so
    QPushButton* cmdLater;   // keep them for the next start

protected:
    void done(int result) override;

private:
    void answer(Choice choice);

    Prompts& m_prompts;
    Answer m_answer;
};

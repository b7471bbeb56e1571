/*
 * Lists the recovery copies and passes the user's one choice to a callback. Each way out, by
 * button, Escape or close box, ends in answer(), which empties the stored callback before calling
 * it. That empty callback is also the sign by which done() knows it may really close the dialog.
 */
#include "frmRecovery.h"

#include "Prompts.h"
#include "RecoveryOffer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmRecovery::frmRecovery(const std::vector<RecoveryCopy>& copies, Prompts& prompts, Answer given,
                         QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_answer(std::move(given)) {
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Восстановление"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Найдена несохранённая работа…"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    List1 = new QTreeWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Время")});
    List1->setRootIsDecorated(false);
    // The list is for reading only: the choice applies to all copies, so lines can be neither
    // selected nor focused.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    List1->setFocusPolicy(Qt::NoFocus);
    for (const RecoveryCopy& copy : copies) {
        // The tree widget given as parent owns the new item and deletes it.
        new QTreeWidgetItem(List1, {RecoveryOffer::fileText(copy), RecoveryOffer::timeText(copy)});
    }
    List1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    List1->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    List1->setMinimumWidth(560);

    cmdRestore = new QPushButton(QStringLiteral("Восстановить"), this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore->setDefault(true);
    cmdDelete = new QPushButton(QStringLiteral("Удалить"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setAutoDefault(false);
    cmdLater = new QPushButton(QStringLiteral("Позже"), this);
    cmdLater->setObjectName(QStringLiteral("cmdLater"));
    cmdLater->setAutoDefault(false);
    connect(cmdRestore, &QPushButton::clicked, this, [this] { answer(Choice::Restore); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        // A refusal here leaves the dialog open with its answer still to be given.
        if (m_prompts.askYesNo(QStringLiteral("Удалить несохранённую работу? Вернуть её будет "
                                              "нельзя."),
                               windowTitle())) {
            answer(Choice::Discard);
        }
    });
    connect(cmdLater, &QPushButton::clicked, this, [this] { answer(Choice::Later); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdRestore, cmdDelete, cmdLater}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    cmdRestore->setFocus();
}

void frmRecovery::answer(Choice choice) {
    // The answer is given once, whichever way the dialog ends.
    if (Answer given = std::exchange(m_answer, nullptr)) {
        given(choice);
    }
    accept();
}

// Escape and the close box come here through reject() with the answer not yet given. It is then
// given as Later, and accept() inside answer() calls this method a second time, which closes the
// dialog. The result is then Accepted, not the value first passed in.
void frmRecovery::done(int result) {
    if (m_answer) {
        answer(Choice::Later);
        return;
    }
    QDialog::done(result);
}

/*
 * Lets the user pick one of four device types and passes the choice to the callback given at
 * construction. The radio buttons write their index to ChosenType as they are clicked, and OK
 * reads it from there. Both buttons hide the dialog and leave the choice standing.
 */
#include "frmNewProject.h"

#include "MainModule.h"
#include "Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

frmNewProject::frmNewProject(Create create, QWidget* parent)
    : QDialog(parent), m_create(std::move(create)) {
    setObjectName(QStringLiteral("frmNewProject"));
    setWindowTitle(QStringLiteral("Новый проект"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setGeometry(twipsRect(2760, 3750, 6030, 3210));
    setFixedSize(twipsSize(6030, 3210));

    auto* label1 = new QLabel(QStringLiteral("Конечное устройство:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twips(360), twips(240));

    // The count must match the size of Option1. Options stand 360 twips apart, at 720, 1080, 1440
    // and 1800.
    for (int k = 0; k < 4; ++k) {
        auto* option = new QRadioButton(QString::fromUtf8(deviceType(k).caption), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(k));
        option->move(twips(360), twips(720 + 360 * k));
        option->adjustSize();
        connect(option, &QRadioButton::clicked, this, [this, k] { ChosenType = k; });
        Option1[k] = option;
    }
    // setChecked does not emit clicked, so this agrees with ChosenType only because that starts at
    // 0.
    Option1[0]->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(twipsRect(4680, 120, 1215, 375));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The callback runs first, while the dialog is still visible.
        m_create(ChosenType);
        hide();
    });

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(twipsRect(4680, 600, 1215, 375));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

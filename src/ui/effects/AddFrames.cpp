#include "AddFrames.h"

#include "BeatsField.h"
#include "Fonts.h"
#include "NumberText.h"
#include "Placed.h"
#include "Prompts.h"
#include "Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int MaxAdd = 1000;

} // namespace

AddFrames::AddFrames(Add add, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_add(std::move(add)), m_prompts(prompts) {
    setObjectName(QStringLiteral("AddFrames"));
    setWindowTitle(QStringLiteral("Добавление кадров"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsSize(6030, 1590));
    move(twips(2760), twips(3750));

    const QFont font = msSansSerif(9.75);
    Label1 = placed(new QLabel(QStringLiteral("Добавить"), this), "Label1",
                    twipsRect(495, 375, 975, 375));
    Text1 = placed(new QLineEdit(this), "Text1", twipsRect(1560, 360, 855, 375));
    Text1->setAlignment(Qt::AlignCenter);
    Command1 = placed(new QPushButton(QStringLiteral("+"), this), "Command1",
                      twipsRect(2400, 360, 375, 195));
    Command2 = placed(new QPushButton(QStringLiteral("-"), this), "Command2",
                      twipsRect(2400, 540, 375, 195));
    Label2 = placed(new QLabel(QStringLiteral("кадров"), this), "Label2",
                    twipsRect(2865, 390, 840, 315));
    Label3 = placed(new QLabel(this), "Label3", twipsRect(1290, 960, 1575, 285));
    Label3->setFrameShape(QFrame::Box);
    Label3->setAlignment(Qt::AlignCenter);
    OKButton = placed(new QPushButton(QStringLiteral("OK"), this), "OKButton",
                      twipsRect(4680, 120, 1215, 375));
    CancelButton = placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton",
                          twipsRect(4680, 600, 1215, 375));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Label2)}) {
        w->setFont(font);
    }
    // Enter in the text box means OK, never one of the small step buttons.
    for (QPushButton* b : {Command1, Command2, CancelButton}) {
        b->setAutoDefault(false);
    }
    OKButton->setDefault(true);
    Command1->setFont(msSansSerif(9.75, true));
    Command2->setFont(msSansSerif(9.75, true));

    connect(Text1, &QLineEdit::textChanged, this, &AddFrames::onTextChanged);
    connect(Command1, &QPushButton::clicked, this, [this] { step(10); });
    connect(Command2, &QPushButton::clicked, this, [this] { step(-10); });
    connect(OKButton, &QPushButton::clicked, this, &AddFrames::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    m_beats = new BeatsField(*Text1, this, twipsRect(2985, 960, 615, 285),
                             twipsRect(3705, 975, 840, 285));
    m_beats->lblBeats->setFont(font);
    // The list of units wants a little more room than the word alone: up to the buttons.
    m_beats->cboBeatUnit->setGeometry(twipsRect(3630, 960, 1020, 285));
    Text1->setText(QStringLiteral("10"));
}

void AddFrames::setBeatInterval(double ms, int beatsPerBar) {
    m_beats->setInterval(ms, beatsPerBar);
}

void AddFrames::onTextChanged(const QString& text) {
    const double n = leadingNumber(text);
    // Replacing the text comes back here, so the label always follows the text.
    if (n < 0) {
        // Typing -5 gives 0; the nested call made by setText writes the label.
        AddCount = 0;
        Text1->setText(QStringLiteral("0"));
        return;
    }
    if (n > MaxAdd) {
        AddCount = MaxAdd;
        Text1->setText(QString::number(MaxAdd));
        return;
    }
    // Halves go to the even number, so 2.5 adds 2 frames and 3.5 adds 4. The limit above keeps the
    // value inside int16_t.
    AddCount = static_cast<int16_t>(roundHalfEven(n));
    Label3->setText(framesTimeText(n));
}

void AddFrames::step(int by) {
    // The sum is limited as an int before it is narrowed: 995 + 10 gives 1000, and 5 - 10 gives 0.
    AddCount = static_cast<int16_t>(std::clamp(AddCount + by, 0, MaxAdd));
    Text1->setText(signedNumber(AddCount));
}

void AddFrames::confirm() {
    // Text that is no number counts as 0, and OK would do nothing without a word of why.
    static const QRegularExpression number(QStringLiteral("^[ \\t]*[+-]?(\\d|\\.\\d)"));
    if (!number.match(Text1->text()).hasMatch()) {
        m_prompts.error(QStringLiteral("Число кадров: нужно число от 1 до %1").arg(MaxAdd));
        return;
    }
    if (AddCount == 0) {
        return;
    }
    m_add(AddCount);
    close();
}

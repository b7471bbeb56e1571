#include "EffectMaster.h"

#include "BeatsField.h"
#include "Effect.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "NumberText.h"
#include "Placed.h"
#include "ProgramSettings.h"
#include "Prompts.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int BeatsRow = 420; // twips
const QString TypeKey = QStringLiteral("wizard/type");
const QString FramesKey = QStringLiteral("wizard/frames");
} // namespace

EffectMaster::EffectMaster(MainModule& state, Prompts& prompts, Create create, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_state(state), m_prompts(prompts), m_create(std::move(create)) {
    setObjectName(QStringLiteral("EffectMaster"));
    setWindowTitle(QStringLiteral("Мастер Эффектов"));
    setModal(true);
    setFixedSize(twipsSize(4785, 2970));

    Frame1 = placed(new QGroupBox(QStringLiteral("Назначение"), this), "Frame1",
                    twipsRect(120, 240, 2415, 1815));
    for (int k = 0; k < 4; ++k) {
        const QString name = QStringLiteral("Option1_%1").arg(k);
        Option1[k] = new QRadioButton(QString::fromUtf8(deviceType(uint8_t(k)).caption), Frame1);
        Option1[k]->setObjectName(name);
        Option1[k]->setGeometry(twipsRect(120, 240 + 360 * k, 2175, 255));
        connect(Option1[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) {
                m_state.WizardType = uint8_t(k);
            }
        });
    }

    // A frame whose caption stands above its border takes the first option's top: the options
    // move down below the border, as far as the frame's own margin asks.
    Frame1->ensurePolished();
    const int below = std::max(0, Frame1->contentsRect().top() + 1 - Option1[0]->y());
    for (QRadioButton* option : Option1) {
        option->move(option->x(), option->y() + below);
    }

    Frame2 = placed(new QGroupBox(QStringLiteral("Длина"), this), "Frame2",
                    twipsRect(2640, 240, 2055, 1815));
    Text1 = placed(new QLineEdit(Frame2), "Text1", twipsRect(120, 480, 615, 285));
    Text1->setAlignment(Qt::AlignCenter);
    Label1 = placed(new QLabel(QStringLiteral("кадров"), Frame2), "Label1",
                    twipsRect(840, 480, 1095, 285));
    Label2 = placed(new QLabel(QStringLiteral("Время:"), Frame2), "Label2",
                    twipsRect(120, 960, 600, 255));
    Label3 = placed(new QLabel(Frame2), "Label3", twipsRect(720, 960, 1215, 255));
    Label4 = placed(new QLabel(QStringLiteral("1 кадр = 0,1 сек"), Frame2), "Label4",
                    twipsRect(120, 1440, 1815, 255));
    connect(Text1, &QLineEdit::textChanged, this, &EffectMaster::onTextChanged);
    m_beats = new BeatsField(*Text1, Frame2, twipsRect(120, 1800, 615, 285),
                             twipsRect(840, 1815, 1095, 255));

    Command1 = placed(new QPushButton(QStringLiteral("Отмена"), this), "Command1",
                      twipsRect(1440, 2280, 1215, 375));
    Command2 = placed(new QPushButton(QStringLiteral("ОК"), this), "Command2",
                      twipsRect(2880, 2280, 1095, 375));
    Command1->setAutoDefault(false);
    Command2->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::hide);
    connect(Command2, &QPushButton::clicked, this, &EffectMaster::accept);
    // The last choice outlives the program too; a damaged value leaves the run's own.
    const std::unique_ptr<QSettings> settings = openProgramSettings();
    bool ok = false;
    const int type = settings->value(TypeKey).toInt(&ok);
    if (ok && type >= 0 && type <= 3) {
        m_state.WizardType = uint8_t(type);
    }
    const int frames = settings->value(FramesKey).toInt(&ok);
    if (ok && frames >= 0 && frames <= Effect::MaxFrames) {
        m_state.WizardFrames = int16_t(frames);
    }
}

void EffectMaster::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    const std::unique_ptr<QSettings> settings = openProgramSettings();
    settings->setValue(TypeKey, m_state.WizardType);
    settings->setValue(FramesKey, m_state.WizardFrames);
}

void EffectMaster::start(const BeatTiming& beats) {
    Option1[std::min<int>(m_state.WizardType, 3)]->setChecked(true);
    m_beats->setInterval(beats.intervalMs, beats.beatsPerBar);
    // The length in beats takes a row of its own under the rest, so the wizard grows by it only
    // while the project has beat marks.
    const int extra = beats.intervalMs > 0 ? BeatsRow : 0;
    setFixedSize(twipsSize(4785, 2970 + extra));
    Frame1->setGeometry(twipsRect(120, 240, 2415, 1815 + extra));
    Frame2->setGeometry(twipsRect(2640, 240, 2055, 1815 + extra));
    Command1->setGeometry(twipsRect(1440, 2280 + extra, 1215, 375));
    Command2->setGeometry(twipsRect(2880, 2280 + extra, 1095, 375));
    Text1->setText(QString::number(m_state.WizardFrames));
    open();
    // The user types the length straight away, over the last one.
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->selectAll();
}

void EffectMaster::onTextChanged(const QString& text) {
    const double n = leadingNumber(text);
    // Replacing the text comes back here with the new text, which sets the label and the count.
    if (n > Effect::MaxFrames) {
        Text1->setText(QString::number(Effect::MaxFrames));
        // Going on from here would store the old n over the corrected count, and a length such as
        // 40000 does not fit an int16_t.
        return;
    }
    // A negative length is no effect at all; the box holds at least 0.
    if (n < 0) {
        Text1->setText(QStringLiteral("0"));
        return;
    }
    // The time comes from the number as typed, while the count kept for the effect is rounded to a
    // whole frame.
    Label3->setText(framesTimeText(n));
    m_state.WizardFrames = static_cast<int16_t>(roundHalfEven(n));
}

void EffectMaster::accept() {
    // The upper end needs no test, since onTextChanged() already cuts longer lengths; a count of 0
    // can get this far and leaves the wizard open.
    if (m_state.WizardFrames < 1) {
        m_prompts.error(QStringLiteral("Эффект должен содержать от 1 до 32000 кадров."));
        return;
    }
    hide();
    m_create(m_state.WizardType, m_state.WizardFrames);
}

#include "BeatsField.h"

#include "BeatMarks.h"
#include "NumberText.h"
#include "Placed.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

BeatsField::BeatsField(QLineEdit& frames, QWidget* parent, const QRect& field, const QRect& label)
    : QObject(parent), m_frames(frames) {
    txtBeats = placed(new QLineEdit(parent), "txtBeats", field);
    txtBeats->setAlignment(Qt::AlignCenter);
    txtBeats->setFont(frames.font());
    lblBeats = placed(new QLabel(QStringLiteral("ударов"), parent), "lblBeats", label);
    connect(&frames, &QLineEdit::textChanged, this, &BeatsField::showBeats);
    // The word follows the number as it stands: «4 удара», «5 ударов», «23,3 удара».
    cboBeatUnit = placed(new QComboBox(parent), "cboBeatUnit", label);
    cboBeatUnit->addItems({unitWord(5, CountUnit::Beat), unitWord(5, CountUnit::Bar)});
    connect(txtBeats, &QLineEdit::textChanged, lblBeats, [this](const QString& number) {
        lblBeats->setText(unitWordAfter(number, CountUnit::Beat));
        cboBeatUnit->setItemText(0, unitWordAfter(number, CountUnit::Beat));
        cboBeatUnit->setItemText(1, unitWordAfter(number, CountUnit::Bar));
    });
    // Another unit shows the same length in it.
    connect(cboBeatUnit, &QComboBox::currentIndexChanged, this, &BeatsField::showBeats);
    // Only the user's own typing sets the frames: the text shown for a frame count must not come
    // back as a frame count of its own.
    connect(txtBeats, &QLineEdit::textEdited, this, &BeatsField::beatsTyped);
    setInterval(0);
}

void BeatsField::setInterval(double ms, int beatsPerBar) {
    m_intervalMs = ms;
    m_beatsPerBar = ms > 0 ? beatsPerBar : 0;
    txtBeats->setVisible(ms > 0);
    lblBeats->setVisible(ms > 0 && m_beatsPerBar <= 0);
    cboBeatUnit->setVisible(m_beatsPerBar > 0);
    if (m_beatsPerBar <= 0) {
        cboBeatUnit->setCurrentIndex(0);
    }
    showBeats();
}

double BeatsField::unitBeats() const {
    return cboBeatUnit->currentIndex() == 1 && m_beatsPerBar > 0 ? m_beatsPerBar : 1;
}

void BeatsField::showBeats() {
    if (m_typing || m_intervalMs <= 0) {
        return;
    }
    const int frames = int(roundHalfEven(leadingNumber(m_frames.text())));
    txtBeats->setText(oneDecimal(beatsForFrames(frames, m_intervalMs) / unitBeats()));
}

void BeatsField::beatsTyped(const QString& text) {
    // Beats are shown with a decimal comma, and typed with either mark.
    const double beats = leadingNumber(QString(text).replace(u',', u'.'));
    m_typing = true;
    m_frames.setText(
        QString::number(framesForBeats(std::max(0.0, beats) * unitBeats(), m_intervalMs)));
    m_typing = false;
}

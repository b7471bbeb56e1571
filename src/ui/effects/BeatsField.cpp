#include "BeatsField.h"

#include "BeatMarks.h"
#include "NumberText.h"
#include "Placed.h"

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
    connect(txtBeats, &QLineEdit::textChanged, lblBeats, [this](const QString& number) {
        lblBeats->setText(unitWordAfter(number, CountUnit::Beat));
    });
    // Only the user's own typing sets the frames: the text shown for a frame count must not come
    // back as a frame count of its own.
    connect(txtBeats, &QLineEdit::textEdited, this, &BeatsField::beatsTyped);
    setInterval(0);
}

void BeatsField::setInterval(double ms) {
    m_intervalMs = ms;
    txtBeats->setVisible(ms > 0);
    lblBeats->setVisible(ms > 0);
    showBeats();
}

void BeatsField::showBeats() {
    if (m_typing || m_intervalMs <= 0) {
        return;
    }
    const int frames = int(roundHalfEven(leadingNumber(m_frames.text())));
    txtBeats->setText(oneDecimal(beatsForFrames(frames, m_intervalMs)));
}

void BeatsField::beatsTyped(const QString& text) {
    // Beats are shown with a decimal comma, and typed with either mark.
    const double beats = leadingNumber(QString(text).replace(u',', u'.'));
    m_typing = true;
    m_frames.setText(QString::number(framesForBeats(std::max(0.0, beats), m_intervalMs)));
    m_typing = false;
}

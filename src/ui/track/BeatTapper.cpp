#include "BeatTapper.h"

#include "MusicPlayer.h"
#include "ProjectDocument.h"

#include <QPushButton>
#include <QShortcut>

BeatTapper::BeatTapper(QWidget* parent, const QRect& place, MusicPlayer& player)
    : QObject(parent), m_player(player) {
    cmdBeat = new QPushButton(QStringLiteral("Удар"), parent);
    cmdBeat->setObjectName(QStringLiteral("cmdBeat"));
    cmdBeat->setGeometry(place);
    cmdBeat->setFocusPolicy(Qt::NoFocus); // a tap must not take the keys from the grid
    connect(cmdBeat, &QPushButton::pressed, this, &BeatTapper::tap);
    m_key = new QShortcut(QKeySequence(Qt::Key_B), parent);
    m_key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_key, &QShortcut::activated, this, &BeatTapper::tap);
    setTapping(false);
}

void BeatTapper::setTapping(bool on) {
    m_tapping = on;
    cmdBeat->setVisible(on);
    m_key->setEnabled(on);
}

void BeatTapper::tap() {
    // The button acts on its press, not its release: a tap is heard when the finger goes down.
    if (m_tapping && m_document && m_player.isPlaying()) {
        m_document->tapBeat(int(m_player.position()));
    }
}

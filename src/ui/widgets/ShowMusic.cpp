#include "ShowMusic.h"

#include "Fonts.h"
#include "MusicDocument.h"
#include "MusicPlayer.h"
#include "Prompts.h"

#include <QCheckBox>

ShowMusic::ShowMusic(QWidget* parent, const QRect& place, Prompts& prompts)
    : QObject(parent), m_prompts(prompts), m_player(new MusicPlayer(this)) {
    chkMusic = new QCheckBox(QStringLiteral("С музыкой"), parent);
    chkMusic->setObjectName(QStringLiteral("chkMusic"));
    chkMusic->setFont(arialNarrow(8.25));
    chkMusic->setGeometry(place);
    chkMusic->setChecked(true);
    chkMusic->setEnabled(false);
    connect(chkMusic, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_player->stop();
        }
    });
    // Told once per file; the show goes on without the music.
    connect(m_player, &MusicPlayer::failed, this,
            [this](const QString& message) { m_prompts.error(message); });
}

void ShowMusic::setDocument(const MusicDocument& document) {
    m_document = &document;
    connect(&document, &MusicDocument::musicChanged, this, &ShowMusic::follow);
    follow();
}

void ShowMusic::follow() {
    const bool has = m_document && m_document->music();
    chkMusic->setEnabled(has);
    m_player->setMusic(has ? m_document->music()->file : QString(),
                       has ? m_document->music()->offsetMs : 0);
}

void ShowMusic::frameShown(int frame) {
    if (chkMusic->isChecked()) {
        m_player->frameShown(frame);
    }
}

void ShowMusic::stop() {
    m_player->stop();
}

void ShowMusic::setInterval(int ms) {
    m_player->setInterval(ms);
}

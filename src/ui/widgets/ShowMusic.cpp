/*
 * Ties a tick box to a music player. The document's signals lead to follow(), which decides from
 * the music's file and waveform error whether the box is open, what its tip says and which file
 * and offset the player gets. Frames are passed on only while the box is ticked, and unticking it
 * stops the player.
 */
#include "ShowMusic.h"

#include "Fonts.h"
#include "MusicDocument.h"
#include "MusicPlayer.h"
#include "Prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

ShowMusic::ShowMusic(QWidget* parent, const QRect& place, Prompts& prompts)
    : QObject(parent), m_prompts(prompts), m_player(new MusicPlayer(this)) {
    chkMusic = new QCheckBox(QStringLiteral("С музыкой"), parent);
    chkMusic->setObjectName(QStringLiteral("chkMusic"));
    chkMusic->setFont(arialNarrow(8.25));
    chkMusic->setGeometry(place);
    chkMusic->setChecked(true);
    // Closed until follow() finds music that can be played.
    chkMusic->setEnabled(false);
    connect(chkMusic, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_player->stop();
        }
    });
    // Told once per file; the show goes on without the music, and the box is closed to it.
    connect(m_player, &MusicPlayer::failed, this, [this](const QString& message) {
        chkMusic->setEnabled(false);
        chkMusic->setToolTip(message);
        m_prompts.error(message);
    });
}

void ShowMusic::setDocument(const MusicDocument& document) {
    // The document is not owned and must stay alive while follow() can still run.
    m_document = &document;
    connect(&document, &MusicDocument::musicChanged, this, &ShowMusic::follow);
    connect(&document, &MusicDocument::waveformReady, this, &ShowMusic::follow);
    follow();
}

void ShowMusic::follow() {
    // Music whose file is gone, or that was found unreadable, cannot be played: the box stays
    // closed and its tip says why.
    const std::optional<ProjectMusic>& music =
        m_document ? m_document->music() : std::optional<ProjectMusic>();
    QString why;
    if (music && !QFileInfo::exists(music->file)) {
        why = QStringLiteral("Музыка не найдена: ") + QDir::toNativeSeparators(music->file);
    } else if (music) {
        why = m_document->waveformError();
    }
    // An empty reason means no obstacle was found; with no music at all it is empty too, hence
    // both tests.
    const bool has = music && why.isEmpty();
    chkMusic->setEnabled(has);
    chkMusic->setToolTip(why);
    m_player->setMusic(has ? m_document->music()->file : QString(),
                       has ? m_document->music()->offsetMs : 0);
}

void ShowMusic::frameShown(int frame) {
    // Tests the tick, not whether the box is enabled: a closed box keeps its tick, and frames
    // still go to the player.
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

#pragma once

#include <QObject>
#include <QRect>

class MusicDocument;
class MusicPlayer;
class Prompts;
class QCheckBox;
class QWidget;

// The project's music beside one of the show's players (the track's, the transmission's): the
// tick box «С музыкой», ticked by default and open only while the project has music, and the
// music player that follows the show's frames while it is ticked.
class ShowMusic : public QObject {
    Q_OBJECT
public:
    // The tick box goes on `parent` at `place` (pixels).
    ShowMusic(QWidget* parent, const QRect& place, Prompts& prompts);

    void setDocument(const MusicDocument& document);

    // The show's frame clock: frame `frame` (from 1) of the present pass is shown now.
    void frameShown(int frame);
    void stop();
    void setInterval(int ms);

    QCheckBox* chkMusic = nullptr; // «С музыкой»: play the music with the show
    MusicPlayer& player() { return *m_player; }

private:
    void follow();

    Prompts& m_prompts;
    const MusicDocument* m_document = nullptr;
    MusicPlayer* m_player;
};

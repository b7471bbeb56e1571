#pragma once

#include <QObject>

class MusicPlayer;
class ProjectDocument;
class QPushButton;
class QRect;
class QShortcut;
class QWidget;

// Marking beats by hand while the track plays with its music: while tapping is on, the button
// «Удар» under the player, or the key B, puts a mark where the music is now.
class BeatTapper : public QObject {
    Q_OBJECT
public:
    // The button goes on `parent` at `place` (pixels); the key works anywhere in `parent`.
    BeatTapper(QWidget* parent, const QRect& place, MusicPlayer& player);

    void setDocument(ProjectDocument& document) { m_document = &document; }
    void setTapping(bool on);
    bool tapping() const { return m_tapping; }
    // A mark at the music's present place, when tapping is on and the music plays.
    void tap();

    QPushButton* cmdBeat; // «Удар»

private:
    MusicPlayer& m_player;
    ProjectDocument* m_document = nullptr;
    QShortcut* m_key;
    bool m_tapping = false;
};

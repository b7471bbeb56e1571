#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct MainModule;

// One column of the track grid: the effect's name (row 1), its label (the fixed row 0) and its
// width in twips.
struct TrackColumn {
    QString name;
    QString label;
    int width = 0;
    // The effect's file could not be read: it counts as 0 frames and is drawn so that the user
    // sees it is missing.
    bool missing = false;
};

// The label of a track column: the frame count, two blanks and the range on the track.
QString columnLabel(int frames, int start, int end);

// The track's composition over the shared arrays: the drop from the manager, click, delete,
// moves and zoom, each followed by the labelling of the columns from the effects' headers,
// read afresh every time. The window shows what the model leaves: the columns, the current
// column and the four label texts.
class TrackModel {
public:
    static constexpr int MaxColumnWidth = 32000;
    static constexpr int MissingColumnWidth = 1500;
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 20;

    explicit TrackModel(MainModule& state);

    enum class DropResult { Added, NotArmed, NoSelection, Full };
    // The manager's armed list hands over the entry on its line `managerLine` (from 0, -1 for
    // none). Only the first call per arming counts; the list is disarmed whatever comes of it.
    DropResult drop(int managerLine);
    void click(int column);
    bool deleteCurrent();
    bool moveLeft();
    bool moveRight();
    // i = 0 zooms in, i = 1 out.
    void zoom(int i);
    // Lays the whole track out afresh after the project was replaced (new or opened).
    void projectChanged();

    const std::vector<TrackColumn>& columns() const { return m_columns; }
    // The grid's current column, -1 while the track is empty.
    int current() const { return m_current; }
    void setCurrent(int column);

    // The texts of the zoom label, the total, the name and the position or frame count.
    QString Label1 = QStringLiteral("5X");
    QString Label2;
    QString Label3;
    QString Label4;

private:
    // Labels columns 0..TrackCount-1 from a total of 0; names are rewritten when `names` is
    // set, widths from column `firstWidth` on. The last column is left current.
    void labellingPass(bool names, int firstWidth);
    int width(int frames) const;
    int lastColumn() const;

    MainModule& m_state;
    std::vector<TrackColumn> m_columns;
    int m_current = -1;
};

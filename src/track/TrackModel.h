#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct MainModule;

// One column of the track grid: the effect's name (row 1), its label (the fixed row 0) and its
// width in twips.
struct TrackColumn {
    QString name;
    QString label;
    int width = 0;
    int frames = 0;
    // The effect's file could not be read: it counts as 0 frames and is drawn so that the user
    // sees it is missing.
    bool missing = false;
};

// The label of a track column: the frame count, two blanks and the range on the track.
QString columnLabel(int frames, int start, int end);

// A place on the track `frames` frames of 100 ms from its start, as minutes, seconds and tenths:
// "2:05,3".
QString trackTimeText(qint64 frames);
// A column's place on the track as times: "0:05,0-0:08,0" for the frames after `before` frames
// up to `end`.
QString columnTimesText(qint64 before, qint64 end);

// The frame count of track entry `k` (from 1), read afresh from its file's header; nothing when
// the file cannot be read.
std::optional<int> trackEffectFrames(const MainModule& state, int k);

// The track's total: the frame counts of all its effects added up, an unreadable one counting 0.
int32_t trackFrameTotal(const MainModule& state);

// The track's composition over the shared arrays: the drop from the manager, click, delete,
// moves and zoom, each followed by the labelling of the columns from the effects' headers,
// read afresh every time. The window shows what the model leaves: the columns, the current
// column and the four texts. The project document is the one owner that calls the changing
// operations and keeps the shared total in step with `total()`.
class TrackModel {
public:
    static constexpr int MaxColumnWidth = 32000;
    // A column narrower than this could not be seen or clicked (an effect of no frames, or of a
    // frame or two at a low zoom).
    static constexpr int MinColumnWidth = 90;
    static constexpr int MissingColumnWidth = 1500;
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 20;
    // The zoom a track window opens at, and what it shows of it until the first zoom.
    static constexpr int StartZoom = 5;
    static inline const QString StartZoomText = QStringLiteral("5X");

    explicit TrackModel(MainModule& state);

    enum class DropResult { Added, NotArmed, NoSelection, Full };
    // Whether the manager's armed list may hand over the entry on its line `managerLine` (from
    // 0, -1 for none): Added when it may go on the track's end, which append() then does. Only
    // the first call per arming counts; the list is disarmed whatever comes of it.
    DropResult dropCheck(int managerLine);
    void click(int column);
    // The run of columns from the current one to `corner` (either side of it) chosen with Shift.
    void setCorner(int corner);
    // The first and last column of the run chosen (both the current one without a run); -1 for
    // both while the track is empty.
    std::pair<int, int> run() const;
    // The track frame (from 1) where column `column` starts, and the last frame of `column`.
    int firstFrameOf(int column) const;
    int lastFrameOf(int column) const;
    // i = 0 zooms in, i = 1 out.
    void zoom(int i);
    // Back to StartZoom, as a track window opens.
    void resetZoom();
    // Lays the whole track out afresh after the project was replaced (new or opened).
    void projectChanged();

    // The changes the project's steps make: a dropped entry on the track's end, labelled as a
    // drop labels it (the earlier columns keep their widths, the texts name it with "#" and its
    // place), an entry in at `column` (it becomes current), the entry at `column` out (the last
    // column becomes current, as after every labelling), and the entry at `from` moved to `to`
    // (it stays current).
    void append(const QString& path, const QString& name);
    void insertAt(int column, const QString& path, const QString& name);
    void removeAt(int column);
    // Also what a drag along the track does: the entry at `from` taken out and put back in so
    // that it ends up at `to`, the entries between moving one place up or down.
    void moveTo(int from, int to);

    const std::vector<TrackColumn>& columns() const { return m_columns; }
    // The frames of the whole track as the last labelling added them up.
    int32_t total() const { return m_total; }
    // The grid's current column, -1 while the track is empty.
    int current() const { return m_current; }
    void setCurrent(int column);

    // What the track window's four texts show.
    QString zoomText = StartZoomText;
    QString totalText; // the track's total, where an operation rewrote it
    QString nameText;  // the effect last dropped or clicked
    // "#" and the position of the effect last dropped, or the frame count of the one clicked.
    QString positionText;

private:
    // Labels columns 0..TrackCount-1 from a total of 0; names are rewritten when `names` is
    // set, widths from column `firstWidth` on. The last column is left current.
    void labellingPass(bool names, int firstWidth);
    int width(int frames) const;
    int lastColumn() const;
    // The name and place of the current column in the two texts, so that they always name the
    // effect the next delete or move takes.
    void showCurrent();

    MainModule& m_state;
    std::vector<TrackColumn> m_columns;
    int32_t m_total = 0;
    int m_current = -1;
    int m_corner = -1;
};

#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

class CellGrid;
class ProjectDocument;
class TrackModel;

// The beat marks edited with the mouse on the track's names row. Only a mark that is drawn can be
// taken, and only within a couple of pixels of its line: where the marks crowd so closely that
// they are drawn pale, every point would lie by one of them. A right-click on such a mark removes
// it; a drag that starts on it moves it, the mark following the pointer, held at the track's
// first and last frame, and is one step of the project once the button is let go away from where
// it was pressed. The press itself is always the grid's too: a click selects its column whatever
// lies under it.
class BeatDragger : public QObject {
    Q_OBJECT
public:
    // `preview` is handed the marks to draw while a mark is dragged, and the project's own marks
    // once the drag is over.
    using Preview = std::function<void(const std::vector<int>& beats)>;

    BeatDragger(CellGrid& grid, const TrackModel& model, Preview preview,
                QObject* parent = nullptr);

    void setDocument(ProjectDocument& document) { m_document = &document; }
    // A mark is held: the pointer's moves and its release are the dragger's.
    bool holding() const { return m_pressed.has_value(); }

    static constexpr int Slack = 2; // pixels either side of a mark's line that still take it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The mark drawn at this point of the viewport.
    std::optional<int> markAt(QPoint at) const;
    // The music time under a viewport x, to 10 ms, held inside the track.
    std::optional<int> musicMsAt(int x) const;
    void showAt(int x);
    void finish(int x);

    CellGrid& m_grid;
    const TrackModel& m_model;
    Preview m_preview;
    ProjectDocument* m_document = nullptr;
    std::optional<int> m_pressed; // the mark under the press
    int m_pressX = 0;
    bool m_moved = false;
};

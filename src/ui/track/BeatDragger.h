#pragma once

#include <QObject>

#include <optional>

class CellGrid;
class ProjectDocument;
class QMouseEvent;
class TrackModel;

// The beat marks edited with the mouse on the track's names row: a right-click on a mark's line
// removes the mark, and a mark pressed with the left button and let go elsewhere on the row moves
// there, each one step of the project. A press elsewhere is the grid's own.
class BeatDragger : public QObject {
    Q_OBJECT
public:
    BeatDragger(CellGrid& grid, const TrackModel& model, QObject* parent = nullptr);

    void setDocument(ProjectDocument& document) { m_document = &document; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The mark drawn at this point of the viewport, or the music time of the point.
    std::optional<int> markAt(QPoint at) const;
    std::optional<int> musicMsAt(QPoint at) const;

    CellGrid& m_grid;
    const TrackModel& m_model;
    ProjectDocument* m_document = nullptr;
    std::optional<int> m_dragged;
};

#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class CellGrid;
class QWidget;

// A column of the track dragged along it with the mouse: pressed with the left button and
// moved, it shows where it would go as a line between two columns, and let go it goes before the
// column under the pointer (past the last one: to the end). While the button is held the grid's
// own dragging of its selection is left out, so a press and a short slip of the hand stay a click.
class ColumnDragger : public QObject {
    Q_OBJECT
public:
    // `blocked` tells when another tool holds the pointer (a beat mark being dragged); `moveTo`
    // is handed the column dragged and the column it goes before.
    ColumnDragger(CellGrid& grid, std::function<bool()> blocked,
                  std::function<void(int from, int before)> moveTo, QObject* parent = nullptr);

    // Where a drop at viewport x goes: before this column, the column count for the end.
    int beforeAt(int x) const;
    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLine(int before);
    void reset();

    CellGrid& m_grid;
    std::function<bool()> m_blocked;
    std::function<void(int, int)> m_moveTo;
    QWidget* m_line;
    int m_from = -1; // the column pressed; -1 while no press is armed
    QPoint m_pressAt;
    bool m_dragging = false;
};

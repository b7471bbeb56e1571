#pragma once

#include <QListWidget>

#include <functional>

class QDrag;

// The format of a drag of the manager's list; the track takes only drags that carry it.
inline constexpr char ManagerEntryMime[] = "application/x-lumivor-manager-entry";

// The manager's list box. A double-click anywhere on it asks to arm it; while armed it shows
// its own pointer, and pressing a mouse button starts a drag of the list with its drag icon
// instead of a click. A drag of its own dropped back on it asks to disarm it.
class ManagerListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ManagerListBox(QWidget* parent = nullptr);

    // The selected line (from 0), -1 when none is.
    int selectedLine() const;
    void setArmed(bool armed);
    bool armed() const { return m_armed; }
    const QPixmap& dragIcon() const { return m_dragIcon; }
    const QCursor& armedPointer() const { return m_armedPointer; }

    // How a started drag runs; tests replace it, since a real drag runs its own event loop.
    using RunDrag = std::function<void(QDrag&)>;
    void setRunDrag(RunDrag run) { m_runDrag = std::move(run); }

signals:
    void armRequested();
    void disarmRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void startListDrag();

    bool m_armed = false;
    QPixmap m_dragIcon;
    QCursor m_armedPointer;
    RunDrag m_runDrag;
};

/*
 * Makes the manager's list a drag source that must be armed before it will drag. A double click
 * only emits armRequested; the list changes state when setArmed is called, and from then on a
 * press starts a copy drag instead of a click. The drag names no entry, so whoever receives it has
 * to look up the selected line for itself. A drag that ends back on the list is recognised by its
 * format and emits disarmRequested.
 */
#include "ManagerListBox.h"

#include "Artwork.h"
#include "DragScope.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// A lamp on a strip of film: what is carried from the manager to the track.
void paintEntry(QPainter& p, const QRectF& r) {
    const QRectF strip =
        r.adjusted(r.width() * 0.08, r.height() * 0.2, -r.width() * 0.08, -r.height() * 0.2);
    p.fillRect(strip, QColor(60, 60, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    const qreal hole = strip.height() * 0.14;
    // Holes run in pairs along both edges, and a hole that would cross the right end is left out.
    // In a 32 pixel square the strip is 26.88 wide, a hole is about 2.69 and the step 6.72, so
    // four pairs fit.
    for (qreal x = strip.left() + hole; x + hole < strip.right(); x += hole * 2.5) {
        p.drawRect(QRectF(x, strip.top() + hole * 0.5, hole, hole));
        p.drawRect(QRectF(x, strip.bottom() - hole * 1.5, hole, hole));
    }
    p.setBrush(QColor(250, 210, 60));
    const qreal lamp = strip.height() * 0.45;
    p.drawEllipse(QRectF(strip.center().x() - lamp / 2, strip.center().y() - lamp / 2, lamp, lamp));
}

// The armed pointer: an arrow with the strip at its tail, its hot spot at the arrow's tip.
void paintPointer(QPainter& p, const QRectF& r) {
    // The points are plain fractions of the size without r.left() or r.top(), because drawnIcon
    // passes a rectangle at the origin. The tip at (0, 0) has to match the hot spot given to
    // m_armedPointer.
    QPolygonF arrow;
    arrow << QPointF(0, 0) << QPointF(0, r.height() * 0.6)
          << QPointF(r.width() * 0.17, r.height() * 0.45)
          << QPointF(r.width() * 0.3, r.height() * 0.7)
          << QPointF(r.width() * 0.38, r.height() * 0.66)
          << QPointF(r.width() * 0.25, r.height() * 0.42)
          << QPointF(r.width() * 0.45, r.height() * 0.42);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    paintEntry(p, QRectF(r.width() * 0.4, r.height() * 0.55, r.width() * 0.6, r.height() * 0.45));
}

} // namespace

ManagerListBox::ManagerListBox(QWidget* parent)
    : QListWidget(parent), m_dragIcon(Artwork::drawnIcon(32, paintEntry).pixmap(32, 32)),
      m_armedPointer(Artwork::drawnIcon(32, paintPointer).pixmap(32, 32), 0, 0),
      m_runDrag([](QDrag& drag) { drag.exec(Qt::CopyAction); }) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    // The viewport is the widget under the pointer, so it must accept drops as well.
    viewport()->setAcceptDrops(true);
}

void ManagerListBox::setArmed(bool armed) {
    m_armed = armed;
    if (armed) {
        viewport()->setCursor(m_armedPointer);
    } else {
        viewport()->unsetCursor();
    }
}

int ManagerListBox::selectedLine() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ManagerListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit armRequested();
}

void ManagerListBox::mousePressEvent(QMouseEvent* event) {
    if (!m_armed) {
        QListWidget::mousePressEvent(event);
        return;
    }
    // The base class is skipped, so this press cannot move the selection away from the line that
    // the track will ask for.
    event->accept();
    startListDrag();
}

void ManagerListBox::startListDrag() {
    auto* mime = new QMimeData;
    // The presence of the format is the whole message: the list and the track test hasFormat and
    // read no data.
    mime->setData(QLatin1String(ManagerEntryMime), QByteArray());
    // The drag belongs to the list while it runs and is freed with the next event-loop turn.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(m_dragIcon);
    drag->setHotSpot(QPoint(m_dragIcon.width() / 2, m_dragIcon.height() / 2));
    {
        const DragScope running;
        m_runDrag(*drag);
    }
    drag->deleteLater();
}

namespace {
// Only a drag of the list itself is taken back.
bool acceptOwnDrag(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(ManagerEntryMime))) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}
} // namespace

void ManagerListBox::dragEnterEvent(QDragEnterEvent* event) {
    acceptOwnDrag(event);
}

void ManagerListBox::dragMoveEvent(QDragMoveEvent* event) {
    acceptOwnDrag(event);
}

void ManagerListBox::dropEvent(QDropEvent* event) {
    const DragScope drag;
    if (acceptOwnDrag(event)) {
        emit disarmRequested();
    }
}

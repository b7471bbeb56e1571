#include "SceneWidgets.h"

#include "SceneSurface.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

SurfaceBox::SurfaceBox(const SceneSurface& surface, QWidget* parent)
    : QFrame(parent), m_surface(surface) {}

bool SurfaceBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_tipAt) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = m_tipAt(help->pos() - contentsRect().topLeft());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QFrame::event(event);
}

void SurfaceBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect inside = contentsRect();
    p.setClipRect(inside);
    p.drawImage(inside.topLeft(), m_surface.image());
}

void SurfaceBox::mousePressEvent(QMouseEvent* event) {
    // Every button places a point; presses on the border are not on the picture.
    const QPoint at = event->position().toPoint();
    if (contentsRect().contains(at)) {
        // With a border of two pixels, a press at (2, 2) is reported as (0, 0).
        emit pressed(at - contentsRect().topLeft());
    }
}

Swatch::Swatch(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
}

void Swatch::setColor(QRgb color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(color));
    setPalette(pal);
}

QRgb Swatch::color() const {
    return palette().color(QPalette::Window).rgb();
}

void Swatch::mousePressEvent(QMouseEvent* event) {
    emit clicked();
    event->accept();
}

// The default handler would call mousePressEvent() and emit clicked() a second time.
void Swatch::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    event->accept();
}

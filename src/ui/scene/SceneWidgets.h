#pragma once

#include <QFrame>
#include <QLabel>

#include <functional>

class SceneSurface;

// Shows a surface's image one to one inside the frame's border and reports presses on it in the
// surface's pixels.
class SurfaceBox : public QFrame {
    Q_OBJECT
public:
    SurfaceBox(const SceneSurface& surface, QWidget* parent);

    // What the tooltip tells of a place on the surface (its pixels); none where it is empty.
    void setTipAt(std::function<QString(QPoint)> tipAt) { m_tipAt = std::move(tipAt); }

signals:
    void pressed(QPoint at);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const SceneSurface& m_surface;
    std::function<QString(QPoint)> m_tipAt;
};

// A colour swatch of one channel: a click selects, a double click chooses the colour.
class Swatch : public QLabel {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent);

    void setColor(QRgb color);
    QRgb color() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

#pragma once

#include <QLabel>

// A coloured box that reports a click; a disabled box, like any disabled control, takes none,
// and shows it: its colour is washed out and struck through.
class PaletteBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        emit clicked();
    }
    void paintEvent(QPaintEvent* event) override;
};

#pragma once

#include <QColor>
#include <QLabel>

#include <array>

// Paints the sixteen indicator boxes of a player, box k for channel k + 1. A box whose colour is
// invalid keeps the colour it has.
inline void paintIndicatorBoxes(const std::array<QLabel*, 16>& boxes,
                                const std::array<QColor, 16>& colours) {
    for (size_t k = 0; k < boxes.size(); ++k) {
        if (colours[k].isValid()) {
            QPalette palette = boxes[k]->palette();
            palette.setColor(QPalette::Window, colours[k]);
            boxes[k]->setPalette(palette);
        }
    }
}

#pragma once

#include <QRect>
#include <QSize>

// Places and sizes are laid out in twips; 15 of them make one pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;

constexpr int twips(int t) {
    return t / TwipsPerPixel;
}
inline QRect twipsRect(int x, int y, int w, int h) {
    return QRect(twips(x), twips(y), twips(w), twips(h));
}
inline QSize twipsSize(int w, int h) {
    return QSize(twips(w), twips(h));
}

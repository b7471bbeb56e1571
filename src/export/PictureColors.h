#pragma once

#include <QImage>

#include <unordered_map>
#include <vector>

// A palette of at most `count` colours standing for the colours of an image that are not in
// `exclude`: all of them when there are few enough, otherwise a median cut of their histogram,
// each box given the mean of its pixels.
std::vector<QRgb> approximateColors(const QImage& image, const std::vector<QRgb>& exclude,
                                    int count);

// The nearest colour of a palette to any colour, remembered per colour asked: a picture asks for
// the same few thousand colours over and over.
class NearestColor {
public:
    explicit NearestColor(std::vector<QRgb> palette) : m_palette(std::move(palette)) {}

    // The position in the palette; the palette must not be empty.
    int indexOf(QRgb color);

private:
    std::vector<QRgb> m_palette;
    std::unordered_map<QRgb, int> m_known;
};

#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

// A picture box with persistent drawing: what is drawn stays in the image until the surface is
// cleared, whether or not anything shows it. Under the drawing lie the fill colour and, from the
// top-left corner at its own size, an optional picture. Every pixel is written with exactly the
// colour asked for (no antialiasing), so a frame's colours can be read back from the image.
class SceneSurface {
public:
    SceneSurface(QSize size, QRgb fill);

    QSize size() const { return m_image.size(); }
    const QImage& image() const { return m_image; }
    const QImage& picture() const { return m_picture; }

    // Changing the fill or the picture starts the drawing afresh on the new background.
    void setFillColor(QRgb fill);
    void setPicture(const QImage& picture);
    void removePicture();

    // Removes all drawing; the fill and the picture stay.
    void clear();
    // A filled circle of `diameter` pixels centred on `centre`, clipped to the surface.
    void dot(QPoint centre, int diameter, QRgb color);
    // One-pixel lines; the end pixel is not drawn, as a line ends where the next one begins.
    void horizontalLine(int y, int x0, int x1, QRgb color);
    void verticalLine(int x, int y0, int y1, QRgb color);

private:
    struct Span {
        int start;
        int length;
    };
    void fillSpan(int y, int x0, int x1, QRgb color);
    const std::vector<Span>& spansFor(int diameter);

    QImage m_image;
    QImage m_picture;
    QRgb m_fill;
    // The rows of the last dot shape asked for: a player draws thousands of dots of one size.
    int m_spanDiameter = 0;
    std::vector<Span> m_spans;
};

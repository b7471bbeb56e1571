#pragma once

#include "CellGrid.h"

#include <vector>

class TrackModel;
struct Waveform;

// What the track grid shows: the column labels in the fixed row 0, the effect names in row 1,
// and a warning colour on both cells of an effect whose file could not be read. A column's
// width follows its effect's length and cuts both texts, so each cell's tooltip holds them whole,
// with the effect's start and end as times.
// Behind the names lies the project's music, light grey, frame by frame under the effects, and
// over it the music's beat marks as thin lines of their own colour; a cell's tooltip tells how
// far its effect starts from the nearest beat.
class TrackCells : public CellSource {
public:
    explicit TrackCells(const TrackModel& model) : m_model(model) {}

    std::optional<QColor> background(int row, int col) const override;
    QString text(int row, int col) const override;
    Qt::Alignment alignment(int row, int col) const override;
    QString toolTip(int row, int col) const override;
    void paintBehind(QPainter& p, const QRect& cell, int row, int col) const override;

    // The waveform to draw, or none, and the beat marks (music time), those that start a bar
    // among them; the music starts `offsetMs` after frame 1. The marks are copied: the document
    // may change them at any time.
    void setMusic(const Waveform* waveform, int offsetMs, std::vector<int> beats = {},
                  std::vector<int> bars = {}) {
        m_waveform = waveform;
        m_offsetMs = offsetMs;
        m_beats = std::move(beats);
        m_bars = std::move(bars);
    }
    // The marks to draw for now, while one of them is dragged.
    void setBeats(std::vector<int> beats) { m_beats = std::move(beats); }
    static QColor beatColor() { return QColor(225, 110, 30); }
    static QColor crowdedBeatColor() { return QColor(245, 215, 190); }
    // The first beat of a bar: darker, and two pixels wide where the marks stand apart.
    static QColor barColor() { return QColor(150, 55, 0); }
    static QColor crowdedBarColor() { return QColor(230, 170, 130); }
    static constexpr size_t MinMarkGap = 4; // pixels a mark, on average, for the full colour

private:
    void paintWaveform(QPainter& p, const QRect& cell, qint64 start, int frames) const;

    const TrackModel& m_model;
    const Waveform* m_waveform = nullptr;
    int m_offsetMs = 0;
    std::vector<int> m_beats;
    std::vector<int> m_bars;
};

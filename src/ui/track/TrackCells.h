#pragma once

#include "CellGrid.h"

class TrackModel;
struct Waveform;

// What the track grid shows: the column labels in the fixed row 0, the effect names in row 1,
// and a warning colour on both cells of an effect whose file could not be read. A column's
// width follows its effect's length and cuts both texts, so each cell's tooltip holds them whole.
// Behind the names lies the project's music, light grey, frame by frame under the effects.
class TrackCells : public CellSource {
public:
    explicit TrackCells(const TrackModel& model) : m_model(model) {}

    std::optional<QColor> background(int row, int col) const override;
    QString text(int row, int col) const override;
    Qt::Alignment alignment(int row, int col) const override;
    QString toolTip(int row, int col) const override;
    void paintBehind(QPainter& p, const QRect& cell, int row, int col) const override;

    // The waveform to draw, or none; it starts `offsetMs` after frame 1.
    void setMusic(const Waveform* waveform, int offsetMs) {
        m_waveform = waveform;
        m_offsetMs = offsetMs;
    }

private:
    const TrackModel& m_model;
    const Waveform* m_waveform = nullptr;
    int m_offsetMs = 0;
};

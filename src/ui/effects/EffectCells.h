#pragma once

#include "CellGrid.h"
#include "Effect.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <unordered_set>

// What the editor's grid shows: frame numbers over the columns, channel numbers and names down the
// left,
// and every cell in the grey of its brightness, with the value as text when values are shown.
class EffectCells : public CellSource {
public:
    // `channelNames`: the project's names of its channels, shown beside their numbers.
    EffectCells(const Effect& effect, const QStringList& channelNames)
        : m_effect(effect), m_channelNames(channelNames) {}

    bool ShowValues = false;

    // The on/off mouse toggle paints a cell that went dark straight black rather than in the
    // grey of 0; the cell keeps that black until it is painted again.
    void markBlack(int channel, int frame);
    // The cells are painted again from their values.
    void repaint(int firstChannel, int firstFrame, int lastChannel, int lastFrame);
    void repaintAll() { m_black.clear(); }
    // Chooses the face of the frame numbers so that the largest, the frame count, fits a column
    // of `designWidth` pixels whole: the grid's own face while it fits, else the narrow face as
    // large as fits. Columns of `width` pixels too narrow for it show the numbers of every 2nd,
    // 5th, 10th, 20th, 50th... frame only, each running over the columns up to the next.
    void fitFrameNumbers(const QFont& gridFont, int designWidth, int width);
    // 1 while every frame shows its number.
    int numberEvery() const { return m_every; }

    // The width the channel column needs in `gridFont` for every channel's number and name whole,
    // and never less than `least`.
    int channelColumnWidth(const QFont& gridFont, int least) const;

    std::optional<QColor> background(int row, int col) const override;
    QString text(int row, int col) const override;
    Qt::Alignment alignment(int row, int col) const override;
    std::optional<QFont> font(int row, int col) const override;
    int textSpan(int row, int col) const override;
    // «Канал 3, кадр 12345 (20:34,5)»: the channel, the frame and its time.
    QString toolTip(int row, int col) const override;

private:
    static uint32_t key(int channel, int frame) {
        return uint32_t(channel) << 16 | uint32_t(frame);
    }
    bool shown(int row, int col) const {
        return row >= 1 && col >= 1 && row <= m_effect.ChannelCount() &&
               col <= m_effect.FrameCount();
    }

    const Effect& m_effect;
    const QStringList& m_channelNames;
    std::unordered_set<uint32_t> m_black;
    std::optional<QFont> m_frameNumbers;
    int m_every = 1;
};

#include "EffectCells.h"

#include "Indicators.h"

#include <algorithm>

void EffectCells::markBlack(int channel, int frame) {
    m_black.insert(key(channel, frame));
}

void EffectCells::repaint(int channel, int frame) {
    m_black.erase(key(channel, frame));
}

void EffectCells::repaint(int firstChannel, int firstFrame, int lastChannel, int lastFrame) {
    // Only the few cells the mouse toggled are remembered, so walking them beats walking the block.
    std::erase_if(m_black, [&](uint32_t k) {
        const int c = int(k >> 16);
        const int f = int(k & 0xFFFF);
        return c >= firstChannel && c <= lastChannel && f >= firstFrame && f <= lastFrame;
    });
}

std::optional<QColor> EffectCells::background(int row, int col) const {
    if (!shown(row, col)) {
        return std::nullopt;
    }
    if (m_black.contains(key(row, col))) {
        return QColor(Qt::black);
    }
    return indicatorColor(m_effect.value(row, col), GreyRule::Editor);
}

QString EffectCells::text(int row, int col) const {
    if (row == 0) {
        return col >= 1 && col <= m_effect.FrameCount ? QString::number(col) : QString();
    }
    if (col == 0) {
        return QString::number(row);
    }
    return ShowValues && shown(row, col) ? QString::number(m_effect.value(row, col)) : QString();
}

Qt::Alignment EffectCells::alignment(int row, int col) const {
    if (row == 0 || col == 0) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignHCenter | Qt::AlignTop;
}

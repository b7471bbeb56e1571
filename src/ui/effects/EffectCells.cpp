#include "EffectCells.h"

#include "ChannelNames.h"

#include "Fonts.h"
#include "Indicators.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// The time a frame stands for, counted in tenths of a second as the preview's time label counts
// frames: "20:34,5" for frame 12345.
QString frameTime(int frame) {
    // For frame 12345 this gives 1234 seconds and a rest of 5, then 20 minutes and 34 seconds.
    // Minutes do not carry into hours: frame 32000 reads "53:20,0".
    const int tenths = frame;
    const int seconds = tenths / 10;
    return QStringLiteral("%1:%2,%3")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

bool fits(const QFont& font, const QString& text, int width) {
    // The grid leaves two pixels on either side of a cell's text.
    return QFontMetrics(font).horizontalAdvance(text) <= width - 4;
}
} // namespace

// Changes the colour shown and nothing in the effect; with values switched on, the text still
// gives the effect's value.
void EffectCells::markBlack(int channel, int frame) {
    m_black.insert(key(channel, frame));
}

void EffectCells::repaint(int firstChannel, int firstFrame, int lastChannel, int lastFrame) {
    // Only the few cells the mouse toggled are remembered, so walking them beats walking the block.
    std::erase_if(m_black, [&](uint32_t k) {
        // Undoes the packing of key(): the channel in the upper 16 bits, the frame in the lower.
        // Channel 3, frame 5 is 3 * 65536 + 5 = 196613. Both have to change together.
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
        const bool numbered = col >= 1 && col <= m_effect.FrameCount() && col % m_every == 0;
        return numbered ? QString::number(col) : QString();
    }
    if (col == 0) {
        return channel_names::caption(m_channelNames, row);
    }
    return ShowValues && shown(row, col) ? QString::number(m_effect.value(row, col)) : QString();
}

Qt::Alignment EffectCells::alignment(int row, int col) const {
    if (row == 0 || col == 0) {
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
    return Qt::AlignHCenter | Qt::AlignTop;
}

void EffectCells::fitFrameNumbers(const QFont& gridFont, int designWidth, int width) {
    const QString widest = QString::number(m_effect.FrameCount());
    m_frameNumbers.reset();
    m_every = 1;
    const auto thin = [&](const QFont& face) {
        for (const int every : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
            m_every = every;
            if (fits(face, widest, width * every)) {
                return;
            }
        }
    };
    if (fits(gridFont, widest, designWidth)) {
        thin(gridFont);
        return;
    }
    QFont narrow = arialNarrow(gridFont.pointSizeF());
    int pixels = QFontMetrics(gridFont).height();
    constexpr int Smallest = 6;
    do {
        narrow.setPixelSize(pixels--);
    } while (pixels >= Smallest && !fits(narrow, widest, designWidth));
    m_frameNumbers = narrow;
    thin(narrow);
}

int EffectCells::textSpan(int row, int col) const {
    return row == 0 && col >= 1 ? m_every : 1;
}

int EffectCells::channelColumnWidth(const QFont& gridFont, int least) const {
    const QFontMetrics metrics(gridFont);
    int width = least;
    for (int k = 1; k <= channel_names::MostNames; ++k) {
        // The grid leaves two pixels on either side of a cell's text.
        width = std::max(width,
                         metrics.horizontalAdvance(channel_names::caption(m_channelNames, k)) + 4);
    }
    return width;
}

std::optional<QFont> EffectCells::font(int row, int col) const {
    if (row == 0 && col >= 1) {
        return m_frameNumbers;
    }
    return std::nullopt;
}

QString EffectCells::toolTip(int row, int col) const {
    const bool channel = row >= 1 && row <= m_effect.ChannelCount();
    const bool frame = col >= 1 && col <= m_effect.FrameCount();
    const QString when = frame ? QStringLiteral("%1 (%2)").arg(col).arg(frameTime(col)) : QString();
    if (channel && frame) {
        return channel_names::title(m_channelNames, row) + QStringLiteral(", кадр ") + when;
    }
    if (channel && col == 0) {
        return channel_names::title(m_channelNames, row);
    }
    if (frame && row == 0) {
        return QStringLiteral("Кадр %1").arg(when);
    }
    return {};
}

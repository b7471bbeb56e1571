#include "CellBlock.h"

#include <QStringList>

#include <algorithm>

namespace {
const char Digits[] = "0123456789ABCDEF";

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}
} // namespace

CellBlock CellBlock::copy(const Effect& e, const FrameBlock& b) {
    CellBlock block;
    if (b.empty()) {
        return block;
    }
    block.m_channels = b.lastChannel - b.firstChannel + 1;
    block.m_frames = b.lastFrame - b.firstFrame + 1;
    block.m_values.reserve(static_cast<size_t>(block.m_channels) *
                           static_cast<size_t>(block.m_frames));
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        const std::span<const uint8_t> run = e.run(c, b.firstFrame, b.lastFrame);
        block.m_values.insert(block.m_values.end(), run.begin(), run.end());
    }
    return block;
}

std::optional<CellBlock> CellBlock::fromText(const QString& text, QString* error) {
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    const auto refuse = [error] {
        *error = QStringLiteral("В буфере обмена нет блока кадров. Блок — это строки одинаковой "
                                "длины, по строке на канал (не больше 16), из шестнадцатеричных "
                                "цифр от 0 до F, по цифре на кадр (не больше 32000).");
        return std::nullopt;
    };
    if (lines.isEmpty() || lines.size() > Effect::Channels || lines.first().isEmpty() ||
        lines.first().size() > Effect::MaxFrames) {
        return refuse();
    }
    CellBlock block;
    block.m_channels = static_cast<int>(lines.size());
    block.m_frames = static_cast<int>(lines.first().size());
    block.m_values.reserve(static_cast<size_t>(block.m_channels) *
                           static_cast<size_t>(block.m_frames));
    for (const QString& line : lines) {
        if (line.size() != block.m_frames) {
            return refuse();
        }
        for (QChar c : line) {
            const int v = digitValue(c);
            if (v < 0) {
                return refuse();
            }
            block.m_values.push_back(static_cast<uint8_t>(v));
        }
    }
    return block;
}

QString CellBlock::text() const {
    QString out;
    out.reserve(m_channels * (m_frames + 1));
    for (int c = 0; c < m_channels; ++c) {
        for (int f = 0; f < m_frames; ++f) {
            out += QLatin1Char(Digits[std::min<int>(value(c, f), Effect::MaxValue)]);
        }
        out += u'\n';
    }
    return out;
}

FrameBlock CellBlock::placeAt(const Effect& e, int channel, int frame) const {
    if (empty() || channel < 1 || frame < 1 || channel > e.ChannelCount() ||
        frame > e.FrameCount()) {
        return {};
    }
    return {channel, std::min<int>(channel + m_channels - 1, e.ChannelCount()), frame,
            std::min<int>(frame + m_frames - 1, e.FrameCount())};
}

void CellBlock::write(Effect& e, const FrameBlock& at) const {
    for (int c = at.firstChannel; c <= at.lastChannel; ++c) {
        std::span<uint8_t> run = e.run(c, at.firstFrame, at.lastFrame);
        const auto from = m_values.begin() + static_cast<ptrdiff_t>(c - at.firstChannel) * m_frames;
        std::copy_n(from, run.size(), run.begin());
    }
}

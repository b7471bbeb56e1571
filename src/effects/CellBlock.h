#pragma once

#include "Effect.h"
#include "EffectTools.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A block of levels, channels by frames, as «Копировать блок» takes it. Its text is what goes to
// the system clipboard: one line per channel, one hexadecimal digit (0-9, A-F) per level.
class CellBlock {
public:
    CellBlock() = default;
    // The block's values; an empty block gives an empty CellBlock.
    static CellBlock copy(const Effect& effect, const FrameBlock& block);
    // Refuses (with a Russian sentence in `error`) anything but lines of equal length of
    // hexadecimal digits, at most 16 lines of at most 32000 digits. A line end of "\r\n" and one
    // trailing line end are taken as they come.
    static std::optional<CellBlock> fromText(const QString& text, QString* error);

    bool empty() const { return m_values.empty(); }
    int channels() const { return m_channels; }
    int frames() const { return m_frames; }
    // channel and frame from 0
    uint8_t value(int channel, int frame) const {
        return m_values[static_cast<size_t>(channel) * static_cast<size_t>(m_frames) +
                        static_cast<size_t>(frame)];
    }
    QString text() const;

    // Writes the block with its top-left corner at (channel, frame), clipped at the last channel
    // and the last frame of the effect. Gives the block written, empty when nothing was.
    FrameBlock placeAt(const Effect& effect, int channel, int frame) const;
    void write(Effect& effect, const FrameBlock& at) const;

private:
    int m_channels = 0;
    int m_frames = 0;
    std::vector<uint8_t> m_values; // channel-major
};

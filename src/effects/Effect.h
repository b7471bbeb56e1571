#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One light effect: a type code, a frame count and sixteen channels of brightness values 0..15.
// The effect file is the type byte, the frame count as a little-endian signed 16-bit number, and
// then sixteen blocks of one byte per frame, channel 1 first, also for the 8-channel types.
class Effect {
public:
    static constexpr int Channels = 16;
    static constexpr int MaxFrames = 32000;
    static constexpr uint8_t MaxValue = 15;

    Effect() = default;
    Effect(uint8_t type, int16_t frames); // all dark

    // The counts follow the data: only setType and resize change them.
    uint8_t EffectType() const { return m_type; }
    int16_t FrameCount() const { return m_frames; }
    uint8_t ChannelCount() const { return m_channels; } // 8 or 16, derived from the type
    bool IsController() const { return m_controller; }  // 16 gradations, derived from the type

    // Sets the type and derives the channel count and gradations: 0, 1 and 2 as tabled, every
    // other code as 16 channels with 16 gradations.
    void setType(uint8_t type);
    // Grows or shrinks the effect at its end; new frames are dark.
    void resize(int16_t frames);

    // channel 1..16, frame 1..FrameCount()
    uint8_t value(int channel, int frame) const { return m_data[index(channel, frame)]; }
    void setValue(int channel, int frame, uint8_t v) { m_data[index(channel, frame)] = v; }
    // Every value, channel-major as the file holds them: channel 1's frames first.
    const std::vector<uint8_t>& values() const { return m_data; }
    // Frames first..last of one channel, side by side as the file keeps them.
    std::span<const uint8_t> run(int channel, int first, int last) const {
        return {m_data.data() + index(channel, first), static_cast<size_t>(last - first + 1)};
    }
    std::span<uint8_t> run(int channel, int first, int last) {
        return {m_data.data() + index(channel, first), static_cast<size_t>(last - first + 1)};
    }
    // The sixteen values of one frame, channel 1 first.
    std::array<uint8_t, Channels> frame(int frame) const;

    bool operator==(const Effect&) const = default;

private:
    size_t index(int channel, int frame) const {
        return static_cast<size_t>(channel - 1) * static_cast<size_t>(m_frames) +
               static_cast<size_t>(frame - 1);
    }
    uint8_t m_type = 0;
    int16_t m_frames = 0;
    uint8_t m_channels = 8;
    bool m_controller = false;
    std::vector<uint8_t> m_data; // channel-major, as in the file
};

// The first three bytes of an effect file: what the project loader and the track need.
struct EffectHeader {
    uint8_t type = 0;
    int16_t frames = 0;
};

// Decoding never touches the caller's state: a damaged file gives nothing and a Russian text
// saying what is wrong. Bytes after the sixteenth block are ignored.
std::optional<Effect> decodeEffect(const QByteArray& bytes, QString* error);
std::optional<EffectHeader> decodeEffectHeader(const QByteArray& bytes, QString* error);
QByteArray encodeEffect(const Effect& effect);

std::optional<Effect> readEffectFile(const QString& path, QString* error);
std::optional<EffectHeader> readEffectHeader(const QString& path, QString* error);
// Writes atomically; on failure the file that was there stays as it was.
bool writeEffectFile(const QString& path, const Effect& effect, QString* error);

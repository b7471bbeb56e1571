/*
 * Keeps an effect's values in one channel-major block and converts it to and from the bytes of an
 * effect file. Reading goes from the file through decodeEffect, which decodes the header first and
 * then checks the length and the brightness values before returning an effect. Writing encodes the
 * whole effect in memory and hands it to an atomic save. Sixteen channels are stored whatever the
 * type, so changing the type moves no values.
 */
#include "Effect.h"

#include "FileIo.h"

#include <algorithm>

Effect::Effect(uint8_t type, int16_t frames) {
    setType(type);
    resize(frames);
}

void Effect::setType(uint8_t type) {
    m_type = type;
    // Type 0 is 8 channels without gradations, 1 is 16 without, 2 is 8 with, and 3 or more is 16
    // with.
    m_channels = (type == 0 || type == 2) ? 8 : 16;
    m_controller = type >= 2;
}

void Effect::resize(int16_t frames) {
    frames = std::clamp<int16_t>(frames, 0, MaxFrames);
    std::vector<uint8_t> grown(static_cast<size_t>(Channels) * frames, 0);
    const int kept = std::min<int>(frames, m_frames);
    // A channel's block starts at a multiple of the frame count, so a new count moves the blocks
    // and the vector cannot just be resized. Growing from 3 frames to 5 moves channel 2 from
    // offset 3 to offset 5.
    for (int c = 0; c < Channels; ++c) {
        std::copy_n(m_data.begin() + static_cast<ptrdiff_t>(c) * m_frames, kept,
                    grown.begin() + static_cast<ptrdiff_t>(c) * frames);
    }
    m_data = std::move(grown);
    m_frames = frames;
}

std::array<uint8_t, Effect::Channels> Effect::frame(int frame) const {
    std::array<uint8_t, Channels> out{};
    for (int c = 1; c <= Channels; ++c) {
        out[c - 1] = value(c, frame);
    }
    return out;
}

std::optional<EffectHeader> decodeEffectHeader(const QByteArray& bytes, QString* error) {
    if (bytes.size() < 3) {
        *error = QStringLiteral("Файл эффекта слишком короткий: нет заголовка.");
        return std::nullopt;
    }
    EffectHeader h;
    h.type = static_cast<uint8_t>(bytes[0]);
    // The bytes go through uint8_t because a plain char may be negative and would spoil the upper
    // bits. Bytes 2C 01 give 300; FF FF gives -1, which the range check refuses.
    h.frames = static_cast<int16_t>(static_cast<uint8_t>(bytes[1]) |
                                    (static_cast<uint8_t>(bytes[2]) << 8));
    if (h.frames < 0 || h.frames > Effect::MaxFrames) {
        *error = QStringLiteral("Неверное число кадров в файле эффекта: %1 (допустимо от 0 до %2).")
                     .arg(h.frames)
                     .arg(Effect::MaxFrames);
        return std::nullopt;
    }
    return h;
}

std::optional<Effect> decodeEffect(const QByteArray& bytes, QString* error) {
    const std::optional<EffectHeader> h = decodeEffectHeader(bytes, error);
    if (!h) {
        return std::nullopt;
    }
    // 100 frames need 3 + 16 * 100 = 1603 bytes. The check comes before the loop, which indexes
    // the bytes without looking at their size.
    const qsizetype need = 3 + qsizetype(Effect::Channels) * h->frames;
    if (bytes.size() < need) {
        *error = QStringLiteral("Файл эффекта повреждён: в нём %1 байт, а для %2 кадров нужно %3.")
                     .arg(bytes.size())
                     .arg(h->frames)
                     .arg(need);
        return std::nullopt;
    }
    Effect e(h->type, h->frames);
    for (int c = 1; c <= Effect::Channels; ++c) {
        for (int f = 1; f <= h->frames; ++f) {
            const uint8_t v =
                static_cast<uint8_t>(bytes[3 + (c - 1) * qsizetype(h->frames) + f - 1]);
            if (v > Effect::MaxValue) {
                *error = QStringLiteral("Файл эффекта повреждён: яркость %1 в канале %2, кадре %3 "
                                        "(допустимо от 0 до 15).")
                             .arg(v)
                             .arg(c)
                             .arg(f);
                return std::nullopt;
            }
            e.setValue(c, f, v);
        }
    }
    return e;
}

QByteArray encodeEffect(const Effect& effect) {
    QByteArray out;
    out.reserve(3 + Effect::Channels * effect.FrameCount());
    out.append(static_cast<char>(effect.EffectType()));
    out.append(static_cast<char>(effect.FrameCount() & 0xFF));
    out.append(static_cast<char>((effect.FrameCount() >> 8) & 0xFF));
    // The effect is held in the file's order, so its values go in as one block: a copy of the
    // longest effect is taken on the window's thread while the user works.
    const std::vector<uint8_t>& values = effect.values();
    out.append(reinterpret_cast<const char*>(values.data()), static_cast<qsizetype>(values.size()));
    return out;
}

namespace {
const QString EffectKind = QStringLiteral("эффекта");
} // namespace

std::optional<Effect> readEffectFile(const QString& path, QString* error) {
    // The largest valid file is 3 + 16 * 32000 bytes; what follows is ignored, so it is not read.
    return readFileAs(path, 3 + Effect::Channels * Effect::MaxFrames, EffectKind, decodeEffect,
                      error);
}

std::optional<EffectHeader> readEffectHeader(const QString& path, QString* error) {
    // Three bytes are enough for the header, so a file cut short after it passes here and fails in
    // readEffectFile.
    return readFileAs(path, 3, EffectKind, decodeEffectHeader, error);
}

bool writeEffectFile(const QString& path, const Effect& effect, QString* error) {
    QString reason;
    if (!saveAtomically(path, encodeEffect(effect), &reason)) {
        *error = QStringLiteral("Не удалось сохранить эффект в файл %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

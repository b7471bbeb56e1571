#include "EffectDocument.h"

#include <algorithm>

namespace {
bool onOffValue(uint8_t v) {
    return v == 0 || v == Effect::MaxValue;
}
} // namespace

EffectDocument::EffectDocument(QObject* parent) : QObject(parent) {}

void EffectDocument::setLocked(bool on) {
    if (m_locked == on) {
        return;
    }
    m_locked = on;
    emit lockChanged(on);
}

void EffectDocument::newEffect(uint8_t type, int16_t frames) {
    m_effect = Effect(type, std::max<int16_t>(frames, 0));
    m_hasEffect = true;
    emit loaded();
}

bool EffectDocument::open(const QString& path, QString* error, QString* notice) {
    notice->clear();
    std::optional<Effect> read = readEffectFile(path, error);
    if (!read) {
        return false;
    }
    m_effect = std::move(*read);
    m_hasEffect = true;
    m_fileName = path;
    // The hidden channels of an 8-channel effect are carried as read: no device shows them.
    if (keepOnOff({1, m_effect.ChannelCount(), 1, m_effect.FrameCount()})) {
        *notice = QStringLiteral("В файле %1 эффект для устройства без градаций яркости, но в нём "
                                 "есть яркости от 1 до 14. Такие клетки устройство не зажигает, "
                                 "и в редакторе они стали равны 0.")
                      .arg(path);
    }
    emit loaded();
    return true;
}

bool EffectDocument::save(const QString& path, QString* error) {
    if (!writeEffectFile(path, m_effect, error)) {
        return false;
    }
    m_fileName = path;
    emit saved(path);
    return true;
}

bool EffectDocument::addFrames(int count, QString* error) {
    if (!m_hasEffect || count <= 0) {
        return false;
    }
    const int before = m_effect.FrameCount();
    if (before + count > Effect::MaxFrames) {
        *error = QStringLiteral("Общее число кадров превышает допустимое");
        return false;
    }
    m_effect.resize(static_cast<int16_t>(before + count));
    emit framesChanged(before, m_effect.FrameCount(), before + 1);
    return true;
}

bool EffectDocument::press(int channel, int frame, bool up) {
    if (!editable() || channel < 1 || frame < 1 || channel > m_effect.ChannelCount() ||
        frame > m_effect.FrameCount()) {
        return false;
    }
    const uint8_t v = m_effect.value(channel, frame);
    m_effect.setValue(channel, frame,
                      m_effect.IsController() ? steppedValue(v, up) : toggledValue(v));
    emit cellsChanged({channel, channel, frame, frame});
    return true;
}

bool EffectDocument::fill(const FrameBlock& block, uint8_t value, bool locked) {
    if (!m_hasEffect || (locked && m_locked) || block.empty() || value > Effect::MaxValue ||
        (!m_effect.IsController() && !onOffValue(value))) {
        return false;
    }
    fillBlock(m_effect, block, value);
    emit cellsChanged(block);
    return true;
}

bool EffectDocument::fade(const FrameBlock& block, bool in) {
    if (!editable() || !m_effect.IsController() || block.empty()) {
        return false;
    }
    fadeBlock(m_effect, block, in);
    emit cellsChanged(block);
    return true;
}

int EffectDocument::paste(const FrameClipboard& clip, int start) {
    if (!editable()) {
        return 0;
    }
    const int end = clip.paste(m_effect, start);
    if (end == 0) {
        return 0;
    }
    const FrameBlock block{1, m_effect.ChannelCount(), start, end};
    keepOnOff(block);
    emit cellsChanged(block);
    return end;
}

bool EffectDocument::deleteFrames(int first, int last) {
    if (!editable()) {
        return false;
    }
    first = std::max(first, 1);
    last = std::min<int>(last, m_effect.FrameCount());
    if (last < first) {
        return false;
    }
    const int before = m_effect.FrameCount();
    ::deleteFrames(m_effect, first, last);
    emit framesChanged(before, m_effect.FrameCount(), first);
    return true;
}

bool EffectDocument::deleteToEnd(int current) {
    if (!editable() || current < 0 || current >= m_effect.FrameCount()) {
        return false;
    }
    const int before = m_effect.FrameCount();
    ::deleteToEnd(m_effect, current);
    emit framesChanged(before, m_effect.FrameCount(), m_effect.FrameCount() + 1);
    return true;
}

bool EffectDocument::keepOnOff(const FrameBlock& block) {
    if (m_effect.IsController()) {
        return false;
    }
    bool mended = false;
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        for (int f = block.firstFrame; f <= block.lastFrame; ++f) {
            if (!onOffValue(m_effect.value(c, f))) {
                m_effect.setValue(c, f, 0);
                mended = true;
            }
        }
    }
    return mended;
}

#include "EffectCommands.h"

#include "EffectDocument.h"

EffectEdit::EffectEdit(EffectDocument& doc, const QString& name) : m_doc(doc) {
    setText(name);
}

Effect& EffectEdit::effect() const {
    return m_doc.m_effect;
}

void EffectEdit::announceCells(const FrameBlock& block) {
    emit m_doc.cellsChanged(block);
}

void EffectEdit::announceFrames(int before, int after, int firstMoved) {
    emit m_doc.framesChanged(before, after, firstMoved);
}

CellsEdit::CellsEdit(EffectDocument& doc, const QString& name, const FrameBlock& block, Tool tool)
    : EffectEdit(doc, name), m_block(block), m_tool(std::move(tool)) {
    m_old = read();
}

void CellsEdit::keepNewValues() {
    m_new = read();
}

void CellsEdit::redo() {
    if (m_tool) {
        m_tool(effect(), m_block);
    } else {
        write(m_new);
    }
    announceCells(m_block);
}

void CellsEdit::undo() {
    write(m_old);
    announceCells(m_block);
}

std::vector<uint8_t> CellsEdit::read() const {
    const Effect& e = effect();
    std::vector<uint8_t> values;
    values.reserve(static_cast<size_t>(m_block.lastChannel - m_block.firstChannel + 1) *
                   static_cast<size_t>(m_block.lastFrame - m_block.firstFrame + 1));
    for (int c = m_block.firstChannel; c <= m_block.lastChannel; ++c) {
        for (int f = m_block.firstFrame; f <= m_block.lastFrame; ++f) {
            values.push_back(e.value(c, f));
        }
    }
    return values;
}

void CellsEdit::write(const std::vector<uint8_t>& values) {
    Effect& e = effect();
    auto v = values.begin();
    for (int c = m_block.firstChannel; c <= m_block.lastChannel; ++c) {
        for (int f = m_block.firstFrame; f <= m_block.lastFrame; ++f) {
            e.setValue(c, f, *v++);
        }
    }
}

FramesAdded::FramesAdded(EffectDocument& doc, int before, int after)
    : EffectEdit(doc, QStringLiteral("Добавить кадры")), m_before(before), m_after(after) {}

void FramesAdded::redo() {
    effect().resize(static_cast<int16_t>(m_after));
    announceFrames(m_before, m_after, m_before + 1);
}

void FramesAdded::undo() {
    effect().resize(static_cast<int16_t>(m_before));
    announceFrames(m_after, m_before, m_before + 1);
}

FramesRemoved::FramesRemoved(EffectDocument& doc, const QString& name, int first, int last)
    : EffectEdit(doc, name), m_first(first), m_last(last) {
    const Effect& e = effect();
    m_before = e.FrameCount();
    const int gap = m_last - m_first + 1;
    for (int c = 1; c <= Effect::Channels; ++c) {
        const int from = c <= e.ChannelCount() ? m_first : m_before - gap + 1;
        std::vector<uint8_t>& kept = m_removed[static_cast<size_t>(c - 1)];
        kept.reserve(static_cast<size_t>(gap));
        for (int f = from; f < from + gap; ++f) {
            kept.push_back(e.value(c, f));
        }
    }
}

void FramesRemoved::redo() {
    deleteFrames(effect(), m_first, m_last);
    announceFrames(m_before, effect().FrameCount(), m_first);
}

void FramesRemoved::undo() {
    Effect& e = effect();
    const int after = e.FrameCount();
    const int gap = m_last - m_first + 1;
    e.resize(static_cast<int16_t>(m_before));
    for (int c = 1; c <= Effect::Channels; ++c) {
        const bool shown = c <= e.ChannelCount();
        if (shown) {
            for (int f = m_before; f > m_last; --f) {
                e.setValue(c, f, e.value(c, f - gap));
            }
        }
        const int from = shown ? m_first : m_before - gap + 1;
        const std::vector<uint8_t>& kept = m_removed[static_cast<size_t>(c - 1)];
        for (int i = 0; i < gap; ++i) {
            e.setValue(c, from + i, kept[static_cast<size_t>(i)]);
        }
    }
    announceFrames(after, m_before, m_first);
}

#include "EffectCommands.h"

#include "EffectDocument.h"
#include "Transforms.h"

#include <algorithm>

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
        const std::span<const uint8_t> run = e.run(c, m_block.firstFrame, m_block.lastFrame);
        values.insert(values.end(), run.begin(), run.end());
    }
    return values;
}

void CellsEdit::write(const std::vector<uint8_t>& values) {
    Effect& e = effect();
    auto from = values.begin();
    for (int c = m_block.firstChannel; c <= m_block.lastChannel; ++c) {
        const std::span<uint8_t> run = e.run(c, m_block.firstFrame, m_block.lastFrame);
        std::copy_n(from, run.size(), run.begin());
        from += static_cast<ptrdiff_t>(run.size());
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
        const std::span<const uint8_t> run = e.run(c, from, from + gap - 1);
        m_removed[static_cast<size_t>(c - 1)].assign(run.begin(), run.end());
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
        if (shown && m_last < m_before) {
            const std::span<uint8_t> moved = e.run(c, m_first, m_before);
            std::copy_backward(moved.begin(), moved.end() - gap, moved.end());
        }
        const int from = shown ? m_first : m_before - gap + 1;
        const std::vector<uint8_t>& kept = m_removed[static_cast<size_t>(c - 1)];
        std::copy(kept.begin(), kept.end(), e.run(c, from, from + gap - 1).begin());
    }
    announceFrames(after, m_before, m_first);
}

FramesResampled::FramesResampled(EffectDocument& doc, int after)
    : EffectEdit(doc, QStringLiteral("Изменить длину")), m_after(after) {
    const Effect& e = effect();
    m_before = e.FrameCount();
    m_old = e.values();
}

void FramesResampled::redo() {
    resampleFrames(effect(), m_after);
    announceFrames(m_before, m_after, 1);
}

void FramesResampled::undo() {
    Effect& e = effect();
    e.resize(static_cast<int16_t>(m_before));
    for (int c = 1; c <= Effect::Channels; ++c) {
        const auto from = m_old.begin() + static_cast<ptrdiff_t>(c - 1) * m_before;
        std::copy_n(from, m_before, e.run(c, 1, m_before).begin());
    }
    announceFrames(m_after, m_before, 1);
}

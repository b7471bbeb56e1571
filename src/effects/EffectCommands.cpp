#include "EffectCommands.h"

#include "EffectDocument.h"

CellsEdit::CellsEdit(EffectDocument& doc, const QString& name, const FrameBlock& block, Tool tool)
    : EffectEdit(doc, name), m_block(block), m_tool(std::move(tool)) {
    m_old = m_doc.cells(m_block);
}

void CellsEdit::keepNewValues() {
    m_new = m_doc.cells(m_block);
}

bool CellsEdit::unchanged() const {
    return m_doc.holdsCells(m_block, m_old);
}

void CellsEdit::redo() {
    if (m_made) {
        m_made = false;
        m_doc.announceCells(m_block);
    } else if (m_tool) {
        m_doc.runTool(m_block, m_tool);
    } else {
        m_doc.putCells(m_block, m_new);
    }
}

void CellsEdit::undo() {
    m_doc.putCells(m_block, m_old);
}

FramesAdded::FramesAdded(EffectDocument& doc, int before, int after)
    : EffectEdit(doc, QStringLiteral("Добавить кадры")), m_before(before), m_after(after) {}

void FramesAdded::redo() {
    m_doc.putFrameCount(m_before, m_after);
}

void FramesAdded::undo() {
    m_doc.putFrameCount(m_after, m_before);
}

// The count and the removed frames are read here, before redo shortens the effect.
FramesRemoved::FramesRemoved(EffectDocument& doc, const QString& name, int first, int last)
    : EffectEdit(doc, name), m_first(first), m_last(last), m_before(doc.effect().FrameCount()),
      m_removed(doc.framesOf(first, last)) {}

void FramesRemoved::redo() {
    m_doc.takeFrames(m_first, m_last);
}

void FramesRemoved::undo() {
    m_doc.putFramesBack(m_first, m_last, m_before, m_removed);
}

FramesInserted::FramesInserted(EffectDocument& doc, const QString& name, int first,
                               const RemovedFrames& values)
    : EffectEdit(doc, name), m_first(first),
      m_last(first + static_cast<int>(values.front().size()) - 1),
      m_after(doc.effect().FrameCount() + static_cast<int>(values.front().size())),
      m_values(values) {}

void FramesInserted::redo() {
    m_doc.putFramesBack(m_first, m_last, m_after, m_values);
}

void FramesInserted::undo() {
    m_doc.takeFrames(m_first, m_last);
}

FramesResampled::FramesResampled(EffectDocument& doc, int first, int last, int frames)
    : EffectEdit(doc, QStringLiteral("Изменить длину")), m_first(first), m_last(last),
      m_frames(frames), m_before(doc.effect().FrameCount()), m_old(doc.valuesFrom(first)) {}

void FramesResampled::redo() {
    m_doc.resampleFrames(m_first, m_last, m_frames);
}

void FramesResampled::undo() {
    m_doc.putValuesFrom(m_first, m_last, m_before, m_old);
}

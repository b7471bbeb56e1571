/*
 * A step saves in its constructor what its change will overwrite or remove, so it must be built
 * while the document still holds the old state. Undo puts that back through the document, and redo
 * makes the change again from the same starting values.
 */
#include "EffectCommands.h"

#include "EffectDocument.h"

CellsEdit::CellsEdit(EffectDocument& doc, const QString& name, const FrameBlock& block, Tool tool)
    : EffectEdit(doc, name), m_block(block), m_tool(std::move(tool)) {
    m_old = m_doc.cells(m_block);
}

void CellsEdit::keepNewValues() {
    m_new = m_doc.cells(m_block);
}

void CellsEdit::redo() {
    // Without a tool, keepNewValues must have been called before this runs: putCells reads a full
    // block of values, and m_new starts empty.
    if (m_tool) {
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

FramesResampled::FramesResampled(EffectDocument& doc, int after)
    : EffectEdit(doc, QStringLiteral("Изменить длину")), m_before(doc.effect().FrameCount()),
      m_after(after), m_old(doc.allValues()) {}

void FramesResampled::redo() {
    m_doc.resampleTo(m_after);
}

void FramesResampled::undo() {
    m_doc.putAllValues(m_before, m_old);
}

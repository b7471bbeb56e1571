/*
 * Undoable scene changes, each holding the values before and after and handing one of them to the
 * document in undo and redo. Constructing a step changes nothing; Qt's undo stack calls redo when
 * the step is pushed.
 */
#include "SceneSteps.h"

#include "SceneDocument.h"

PointStep::PointStep(SceneDocument& doc, int channel, int slot, QPoint old, QPoint at)
    : SceneStep(QStringLiteral("Точка канала %1").arg(channel + 1), doc), m_channel(channel),
      m_slot(slot), m_old(old), m_at(at) {}

void PointStep::undo() {
    m_doc.takePoint(m_channel, m_slot, m_old);
}

void PointStep::redo() {
    m_doc.putPoint(m_channel, m_slot, m_at);
}

ChannelColorStep::ChannelColorStep(SceneDocument& doc, int channel, uint32_t before, uint32_t after)
    : SceneStep(QStringLiteral("Цвет канала %1").arg(channel + 1), doc), m_channel(channel),
      m_before(before), m_after(after) {}

void ChannelColorStep::undo() {
    m_doc.putChannelColor(m_channel, m_before);
}

void ChannelColorStep::redo() {
    m_doc.putChannelColor(m_channel, m_after);
}

BackgroundColorStep::BackgroundColorStep(SceneDocument& doc, uint32_t before, uint32_t after)
    : SceneStep(QStringLiteral("Цвет фона"), doc), m_before(before), m_after(after) {}

void BackgroundColorStep::undo() {
    m_doc.putBackgroundColor(m_before);
}

void BackgroundColorStep::redo() {
    m_doc.putBackgroundColor(m_after);
}

PointSizeStep::PointSizeStep(SceneDocument& doc, int16_t before, int16_t after, int drag)
    : SceneStep(QStringLiteral("Размер точек"), doc), m_before(before), m_after(after),
      m_drag(drag) {}

bool PointSizeStep::mergeWith(const QUndoCommand* other) {
    // The cast relies on Qt offering for merging only commands with the same id.
    const auto* next = static_cast<const PointSizeStep*>(other);
    if (next->m_drag != m_drag) {
        return false;
    }
    // m_before stays, so 5 to 7 followed by 7 to 9 becomes 5 to 9, and one undo restores 5.
    m_after = next->m_after;
    // A drag from 5 to 7 and back to 5 changes nothing, and Qt's stack drops a step marked
    // obsolete.
    setObsolete(m_after == m_before);
    return true;
}

void PointSizeStep::undo() {
    m_doc.putPointSize(m_before);
}

void PointSizeStep::redo() {
    m_doc.putPointSize(m_after);
}

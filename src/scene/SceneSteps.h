#pragma once

#include "Document.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

// One undoable step of the scene, named as the program names the action. The stack's push makes
// the change, so a step and its redo are one path; each keeps only the values it changes.
class SceneStep : public DocumentStep {
public:
    using Action = std::function<void()>;
    SceneStep(const QString& name, Action undo, Action redo)
        : DocumentStep(name), m_undo(std::move(undo)), m_redo(std::move(redo)) {}

    void undo() override { m_undo(); }
    void redo() override { m_redo(); }

private:
    Action m_undo;
    Action m_redo;
};

// «Размер точек»: every move of one drag of the slider lands in one step, from the size before
// the drag to the size where the thumb rests; a drag that ends where it began leaves no step.
class PointSizeStep : public DocumentStep {
public:
    using Apply = std::function<void(int16_t)>;
    PointSizeStep(int16_t before, int16_t after, int drag, Apply apply)
        : DocumentStep(QStringLiteral("Размер точек")), m_before(before), m_after(after),
          m_drag(drag), m_apply(std::move(apply)) {}

    static constexpr int Id = 1;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const PointSizeStep*>(other);
        if (next->m_drag != m_drag) {
            return false;
        }
        m_after = next->m_after;
        setObsolete(m_after == m_before);
        return true;
    }
    void undo() override { m_apply(m_before); }
    void redo() override { m_apply(m_after); }

private:
    int16_t m_before;
    int16_t m_after;
    int m_drag;
    Apply m_apply;
};

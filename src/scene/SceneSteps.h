#pragma once

#include "Document.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class SceneDocument;

// The steps of the scene, each named as the program names the action and keeping only the values
// it changes. The push makes the change; they change the scene only through the document.
class SceneStep : public DocumentStep {
protected:
    SceneStep(const QString& name, SceneDocument& doc) : DocumentStep(name), m_doc(doc) {}
    SceneDocument& m_doc;
};

// «Точка канала N»: a point put in `slot` of the channel; undo puts back what the slot held.
class PointStep : public SceneStep {
public:
    PointStep(SceneDocument& doc, int channel, int slot, QPoint old, QPoint at);
    void undo() override;
    void redo() override;

private:
    int m_channel;
    int m_slot;
    QPoint m_old;
    QPoint m_at;
};

// «Цвет канала N».
class ChannelColorStep : public SceneStep {
public:
    ChannelColorStep(SceneDocument& doc, int channel, uint32_t before, uint32_t after);
    void undo() override;
    void redo() override;

private:
    int m_channel;
    uint32_t m_before;
    uint32_t m_after;
};

// «Цвет фона».
class BackgroundColorStep : public SceneStep {
public:
    BackgroundColorStep(SceneDocument& doc, uint32_t before, uint32_t after);
    void undo() override;
    void redo() override;

private:
    uint32_t m_before;
    uint32_t m_after;
};

// «Размер точек»: every move of one drag of the slider lands in one step, from the size before
// the drag to the size where the thumb rests; a drag that ends where it began leaves no step.
class PointSizeStep : public SceneStep {
public:
    PointSizeStep(SceneDocument& doc, int16_t before, int16_t after, int drag);

    static constexpr int Id = 1;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    int16_t m_before;
    int16_t m_after;
    int m_drag;
};

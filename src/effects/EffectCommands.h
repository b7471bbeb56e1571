#pragma once

#include "Document.h"
#include "EffectDocument.h"
#include "EffectTools.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The undoable steps of the effect document, each named after the action that made it. Each keeps
// only the bytes it changes: a block's old values, or the frames a deletion removed; redo runs the
// tool again where it can. They read and change the effect only through the document.
class EffectEdit : public DocumentStep {
protected:
    EffectEdit(EffectDocument& doc, const QString& name) : DocumentStep(name), m_doc(doc) {}
    EffectDocument& m_doc;
};

// A change of the values of one block. `tool` makes the change again on redo; without one, the
// new values are kept by `keepNewValues` once the change is made.
class CellsEdit : public EffectEdit {
public:
    using Tool = std::function<void(Effect&, const FrameBlock&)>;
    CellsEdit(EffectDocument& doc, const QString& name, const FrameBlock& block, Tool tool = {});
    void keepNewValues();
    // Whether the block holds what it held when the step was made.
    bool unchanged() const;
    // The tool has run already: the first redo only announces the change.
    void markMade() { m_made = true; }
    void redo() override;
    void undo() override;

private:
    FrameBlock m_block;
    Tool m_tool;
    std::vector<uint8_t> m_old;
    std::vector<uint8_t> m_new;
    bool m_made = false;
};

// Frames first..last put in before the frame that was first, the frames after them moving on.
// The shown channels get `values`; the hidden channels of an 8-channel effect, which are not
// moved, as many dark frames at their end.
class FramesInserted : public EffectEdit {
public:
    FramesInserted(EffectDocument& doc, const QString& name, int first,
                   const RemovedFrames& values);
    void redo() override;
    void undo() override;

private:
    int m_first;
    int m_last;
    int m_after;
    RemovedFrames m_values;
};

// Dark frames appended at the end: nothing to keep but the counts.
class FramesAdded : public EffectEdit {
public:
    FramesAdded(EffectDocument& doc, int before, int after);
    void redo() override;
    void undo() override;

private:
    int m_before;
    int m_after;
};

// Frames first..last taken out, the frames after them closing the gap. The shown channels lose
// that block; the hidden channels of an 8-channel effect, which are not moved, lose as many frames
// at their end. Both are kept to be put back.
class FramesRemoved : public EffectEdit {
public:
    FramesRemoved(EffectDocument& doc, const QString& name, int first, int last);
    void redo() override;
    void undo() override;

private:
    int m_first;
    int m_last;
    int m_before;
    RemovedFrames m_removed;
};

// Frames first..last stretched or squeezed to `frames` frames, the frames after them moving
// along; the whole effect when they are all of it. Every frame from `first` on may change, so
// their old values of every stored channel are kept; redo resamples again.
class FramesResampled : public EffectEdit {
public:
    FramesResampled(EffectDocument& doc, int first, int last, int frames);
    void redo() override;
    void undo() override;

private:
    int m_first;
    int m_last;
    int m_frames;
    int m_before;
    std::vector<uint8_t> m_old;
};

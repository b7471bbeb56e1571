#pragma once

#include "Blend.h"
#include "Document.h"
#include "Effect.h"
#include "EffectTools.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// What a deletion takes out of each of the sixteen channels.
using RemovedFrames = std::array<std::vector<uint8_t>, Effect::Channels>;

struct PatternParams;
enum class Transform;
class CellBlock;

// The effect open in the editor: the only place that changes it. It owns the effect, the lock
// and the file name, and announces every change, so that the editor's window only shows and
// forwards. Edits that the lock covers (drawing, switching, fading, pasting, cutting and pasting
// blocks, putting frames in, deleting, patterns, transforms) do nothing while it is on; the
// palette, creating, opening, saving and adding frames are not covered.
//
// Every edit is a step of the document's history, unless it changes nothing; a new or opened
// effect starts a fresh one, and saving marks the state the file holds. Undo, redo and going to a
// step of the history are refused while the lock is on.
//
// An on/off (2-gradation) effect only ever holds 0 and 15, whatever made it: the palette offers it
// only those two, fades refuse it, and pasted or opened values other than 15 become 0, which is
// how its devices showed them anyway.
class EffectDocument : public Document {
    Q_OBJECT
public:
    explicit EffectDocument(QObject* parent = nullptr);

    const Effect& effect() const { return m_effect; }
    // Before the first new or opened effect there is none, and no tool has anything to work on.
    bool hasEffect() const { return m_hasEffect; }
    // 16 gradations; false while there is no effect.
    bool graded() const { return m_hasEffect && m_effect.IsController(); }
    bool EditLocked() const { return isLocked(); }
    // The file last opened or saved; empty before either and for a new effect.
    const QString& fileName() const { return m_fileName; }

    static inline const QString LockText = QStringLiteral("Эффект заблокирован");
    void setLocked(bool on);

    // A new, all dark effect, which belongs to no file until it is saved.
    void newEffect(uint8_t type, int16_t frames);
    // Reads the file; a damaged one leaves everything as it was and gives the reason in `error`.
    // `notice` gets a text for the user when values had to be mended (an on/off file holding
    // values other than 0 and 15), and is emptied otherwise.
    bool open(const QString& path, QString* error, QString* notice);
    // Unsaved work brought back from a copy: the effect in `bytes` as a changed document that
    // belongs to `original`, so that saving it writes that file. A damaged copy leaves
    // everything as it was and gives the reason in `error`.
    bool restore(const QByteArray& bytes, const QString& original, QString* error);
    // Writes atomically; on failure the file that was there and the file name stay.
    bool save(const QString& path, QString* error);

    // Appends dark frames; refused (with the text in `error`) past 32000 frames.
    bool addFrames(int count, QString* error);
    // A mouse press on a cell: a step up or down on 16 gradations, a toggle on 2.
    bool press(int channel, int frame, bool up);
    bool switchOn(const FrameBlock& block);
    bool switchOff(const FrameBlock& block);
    // Not covered by the lock; an on/off effect takes only 0 and 15. The level meets what the
    // cells hold by `blend`.
    bool paletteFill(const FrameBlock& block, uint8_t value, Blend blend = Blend::Replace);
    bool fade(const FrameBlock& block, bool in);
    // Gives the last frame written, or 0 when nothing was.
    int paste(const FrameClipboard& clip, int start);
    // «Вырезать блок»: the block goes dark, as one step.
    bool cutBlock(const FrameBlock& block);
    // «Вставить блок»: the block with its top-left corner at (channel, frame), clipped at the last
    // channel and frame. Gives the cells written, empty when none were.
    FrameBlock pasteBlock(const CellBlock& block, int channel, int frame);
    // The copied frames put in before frame `before` (1..FrameCount + 1), the effect growing by
    // them; refused (with the text in `error`) past 32000 frames.
    bool insertCopiedFrames(const FrameClipboard& clip, int before, QString* error);
    // `count` dark frames put in before frame `before`; refused past 32000 frames.
    bool insertDarkFrames(int count, int before, QString* error);
    bool deleteFrames(int first, int last);
    // Keeps frames 1..current.
    bool deleteToEnd(int current);
    // Writes a pattern over the block as one step named by its kind; refused under the lock and
    // when the parameters do not fit the block.
    bool applyPattern(const FrameBlock& block, const PatternParams& params);
    // One step named by the transform; refused under the lock and when `amount` is out of range.
    bool transform(const FrameBlock& block, Transform t, int amount = 0);
    // Stretches or squeezes the whole effect to `frames` frames (1..32000), every stored channel.
    bool changeLength(int frames);
    // The same over frames first..last only, which become `frames` frames; the effect stays
    // within 1..32000 frames.
    bool changeLength(int first, int last, int frames);

signals:
    // Values of a block changed; the frame count did not.
    void cellsChanged(const FrameBlock& block);
    // The frame count changed from `before` to `after`; frames from `firstMoved` on hold other
    // values than before (the frames that closed a gap, or the new dark ones).
    void framesChanged(int before, int after, int firstMoved);
    // Frames first..last hold a block stretched or squeezed, or given back its length, after
    // framesChanged told the new count.
    void framesStretched(int first, int last);
    // A new or opened effect replaced the one held.
    void loaded();
    void saved(const QString& path);

private:
    friend class CellsEdit;
    friend class FramesAdded;
    friend class FramesInserted;
    friend class FramesRemoved;
    friend class FramesResampled;

    // What the steps run; each announces the change.
    std::vector<uint8_t> cells(const FrameBlock& block) const;
    void putCells(const FrameBlock& block, const std::vector<uint8_t>& values);
    bool holdsCells(const FrameBlock& block, const std::vector<uint8_t>& values) const;
    void announceCells(const FrameBlock& block) { emit cellsChanged(block); }
    void runTool(const FrameBlock& block,
                 const std::function<void(Effect&, const FrameBlock&)>& tool);
    // Runs the tool and makes it a step named `name`, unless it changed nothing: a step that
    // changes nothing is not kept.
    bool pushCells(const QString& name, const FrameBlock& block,
                   const std::function<void(Effect&, const FrameBlock&)>& tool);
    // Frames put in before `first`, the shown channels taking `values` (channel 1..16, equal
    // lengths), refused past 32000 frames.
    bool insertFrames(const QString& name, int first, RemovedFrames values, QString* error);
    // The frame count goes from `before` to `after`, new frames dark.
    void putFrameCount(int before, int after);
    // The values frames first..last take away: the shown channels lose that block, the hidden
    // channels of an 8-channel effect, which are not moved, as many frames at their end.
    RemovedFrames framesOf(int first, int last) const;
    void takeFrames(int first, int last);
    void putFramesBack(int first, int last, int before, const RemovedFrames& removed);
    // Frames first..FrameCount of every stored channel, channel after channel, as a resampling
    // from `first` on takes them away.
    std::vector<uint8_t> valuesFrom(int first) const;
    void resampleFrames(int first, int last, int frames);
    // The effect as it was: `before` frames, frames first..before of every stored channel from
    // `values`, the block first..last stretched back.
    void putValuesFrom(int first, int last, int before, const std::vector<uint8_t>& values);

    bool fill(const FrameBlock& block, uint8_t value, bool locked, const QString& name,
              Blend blend = Blend::Replace);
    bool editable() const { return m_hasEffect && !isLocked(); }
    // The block lies on the shown channels and the frames of the effect held.
    bool holds(const FrameBlock& block) const;
    // On an on/off effect every value of the block other than 15 becomes 0. Gives whether any
    // value changed.
    bool keepOnOff(const FrameBlock& block);

    Effect m_effect;
    bool m_hasEffect = false;
    QString m_fileName;
};

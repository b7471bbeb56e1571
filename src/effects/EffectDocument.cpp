#include "EffectDocument.h"

#include "CellBlock.h"
#include "EffectCommands.h"
#include "Patterns.h"
#include "Transforms.h"

#include <algorithm>

namespace {
bool onOffValue(uint8_t v) {
    return v == 0 || v == Effect::MaxValue;
}

void mapOnOff(Effect& e, const FrameBlock& b) {
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        for (uint8_t& v : e.run(c, b.firstFrame, b.lastFrame)) {
            v = v == Effect::MaxValue ? v : 0;
        }
    }
}
} // namespace

// A hundred steps of the whole longest effect keep about 50 MB.
EffectDocument::EffectDocument(QObject* parent) : Document(100, parent) {}

void EffectDocument::setLocked(bool on) {
    setLockReason(on ? LockText : QString());
}

void EffectDocument::newEffect(uint8_t type, int16_t frames) {
    // A negative count becomes 0 here, and the constructor's resize cuts a count above 32000.
    m_effect = Effect(type, std::max<int16_t>(frames, 0));
    m_hasEffect = true;
    // A new effect belongs to no file until it is saved, whatever was open before it.
    m_fileName.clear();
    // Steps refer to channels and frames of the effect they were made on, so they cannot outlive
    // it.
    clearSteps();
    // An empty history keeps its clean state through a clear: a restored copy's changed mark
    // would stick to the next new effect.
    setClean();
    emit loaded();
}

bool EffectDocument::open(const QString& path, QString* error, QString* notice) {
    notice->clear();
    // The file is read into a local value, so a failure leaves the effect, its name and its steps
    // as they were.
    std::optional<Effect> read = readEffectFile(path, error);
    if (!read) {
        return false;
    }
    m_effect = std::move(*read);
    m_hasEffect = true;
    m_fileName = path;
    // The hidden channels of an 8-channel effect are carried as read: no device shows them.
    const bool mended = keepOnOff({1, m_effect.ChannelCount(), 1, m_effect.FrameCount()});
    if (mended) {
        *notice = QStringLiteral("В файле %1 эффект для устройства без градаций яркости, но в нём "
                                 "есть яркости от 1 до 14. Такие клетки устройство не зажигает, "
                                 "и в редакторе они стали равны 0.")
                      .arg(path);
    }
    clearSteps();
    // A mended effect is no longer what the file holds, so closing it asks. A clear leaves an
    // empty history's clean state as it was, so it is set either way.
    if (mended) {
        forgetClean();
    } else {
        setClean();
    }
    emit loaded();
    return true;
}

bool EffectDocument::restore(const QByteArray& bytes, const QString& original, QString* error) {
    std::optional<Effect> read = decodeEffect(bytes, error);
    if (!read) {
        return false;
    }
    m_effect = std::move(*read);
    m_hasEffect = true;
    m_fileName = original;
    clearSteps();
    // No state of the stack matches what the file holds.
    forgetClean();
    emit loaded();
    return true;
}

bool EffectDocument::save(const QString& path, QString* error) {
    // A failed write returns before the name and the clean state change, so the document still
    // counts as unsaved.
    if (!writeEffectFile(path, m_effect, error)) {
        return false;
    }
    m_fileName = path;
    setClean();
    emit saved(path);
    return true;
}

bool EffectDocument::addFrames(int count, QString* error) {
    // This asks for an effect but not for editable(), unlike press or paste. A false from here
    // leaves the error text unset; only the limit below fills it.
    if (!m_hasEffect || count <= 0) {
        return false;
    }
    const int before = m_effect.FrameCount();
    if (before + count > Effect::MaxFrames) {
        *error = QStringLiteral("Общее число кадров превышает допустимое");
        return false;
    }
    push(new FramesAdded(*this, before, before + count));
    return true;
}

bool EffectDocument::press(int channel, int frame, bool up) {
    if (!editable() || channel < 1 || frame < 1 || channel > m_effect.ChannelCount() ||
        frame > m_effect.FrameCount()) {
        return false;
    }
    const uint8_t v = m_effect.value(channel, frame);
    const uint8_t next = m_effect.IsController() ? steppedValue(v, up) : toggledValue(v);
    return pushCells(
        QStringLiteral("Рисование"), {channel, channel, frame, frame},
        [next](Effect& e, const FrameBlock& b) { e.setValue(b.firstChannel, b.firstFrame, next); });
}

bool EffectDocument::switchOn(const FrameBlock& block) {
    return fill(block, Effect::MaxValue, true, QStringLiteral("Зажечь"));
}

bool EffectDocument::switchOff(const FrameBlock& block) {
    return fill(block, 0, true, QStringLiteral("Потушить"));
}

bool EffectDocument::paletteFill(const FrameBlock& block, uint8_t value, Blend blend) {
    return fill(block, value, false, QStringLiteral("Заливка цветом %1").arg(value), blend);
}

bool EffectDocument::fill(const FrameBlock& block, uint8_t value, bool locked, const QString& name,
                          Blend blend) {
    if (!m_hasEffect || (locked && isLocked()) || block.empty() || value > Effect::MaxValue ||
        (!m_effect.IsController() && !onOffValue(value))) {
        return false;
    }
    return pushCells(name, block, [value, blend](Effect& e, const FrameBlock& b) {
        writeBlended(e, b, blend,
                     [value](Effect& into, const FrameBlock& at) { fillBlock(into, at, value); });
    });
}

bool EffectDocument::cutBlock(const FrameBlock& block) {
    return fill(block, 0, true, QStringLiteral("Вырезать блок"));
}

FrameBlock EffectDocument::pasteBlock(const CellBlock& clip, int channel, int frame) {
    const FrameBlock at = clip.placeAt(m_effect, channel, frame);
    if (!editable() || at.empty()) {
        return {};
    }
    // The block may be another by the time of a redo: the pasted values are kept.
    auto* step = new CellsEdit(*this, QStringLiteral("Вставить блок"), at);
    clip.write(m_effect, at);
    if (!m_effect.IsController()) {
        // An on/off lamp is lit only by 15.
        mapOnOff(m_effect, at);
    }
    if (step->unchanged()) {
        delete step;
    } else {
        step->keepNewValues();
        push(step);
    }
    return at;
}

bool EffectDocument::insertCopiedFrames(const FrameClipboard& clip, int before, QString* error) {
    if (!clip.ClipFilled) {
        return false;
    }
    RemovedFrames values;
    const size_t count = clip.frames(1).size();
    for (int c = 1; c <= Effect::Channels; ++c) {
        // The hidden channels are not moved: they take dark frames at their end.
        values[static_cast<size_t>(c - 1)] =
            c <= m_effect.ChannelCount() ? clip.frames(c) : std::vector<uint8_t>(count, 0);
        if (!m_effect.IsController()) {
            for (uint8_t& v : values[static_cast<size_t>(c - 1)]) {
                v = onOffValue(v) ? v : 0;
            }
        }
    }
    return insertFrames(QStringLiteral("Вставить кадры со сдвигом"), before, std::move(values),
                        error);
}

bool EffectDocument::insertDarkFrames(int count, int before, QString* error) {
    if (count < 1) {
        return false;
    }
    RemovedFrames values;
    values.fill(
        std::vector<uint8_t>(static_cast<size_t>(std::min(count, Effect::MaxFrames + 1)), 0));
    return insertFrames(QStringLiteral("Вставить пустые кадры"), before, std::move(values), error);
}

bool EffectDocument::insertFrames(const QString& name, int first, RemovedFrames values,
                                  QString* error) {
    const int count = static_cast<int>(values.front().size());
    if (!editable() || count < 1 || first < 1 || first > m_effect.FrameCount() + 1) {
        return false;
    }
    if (m_effect.FrameCount() + count > Effect::MaxFrames) {
        *error = QStringLiteral("Общее число кадров превышает допустимое");
        return false;
    }
    push(new FramesInserted(*this, name, first, values));
    return true;
}

bool EffectDocument::fade(const FrameBlock& block, bool in) {
    if (!editable() || !m_effect.IsController() || block.empty()) {
        return false;
    }
    return pushCells(in ? QStringLiteral("Зажечь плавно") : QStringLiteral("Потушить плавно"),
                     block, [in](Effect& e, const FrameBlock& b) { fadeBlock(e, b, in); });
}

int EffectDocument::paste(const FrameClipboard& clip, int start) {
    if (!editable() || !clip.ClipFilled || start < 1 || start > m_effect.FrameCount()) {
        return 0;
    }
    const int end = std::min<int>(start + (clip.CopyLast - clip.CopyFirst), m_effect.FrameCount());
    const FrameBlock block{1, m_effect.ChannelCount(), start, end};
    // The clipboard may hold other frames by the time of a redo: the pasted values are kept.
    auto* step = new CellsEdit(*this, QStringLiteral("Вставить"), block);
    clip.paste(m_effect, start);
    keepOnOff(block);
    if (step->unchanged()) {
        delete step;
    } else {
        step->keepNewValues();
        push(step);
    }
    return end;
}

bool EffectDocument::deleteFrames(int first, int last) {
    if (!editable()) {
        return false;
    }
    // The range is cut to the effect, so -3..5 becomes 1..5. One that lies wholly outside ends up
    // with last before first and is refused.
    first = std::max(first, 1);
    last = std::min<int>(last, m_effect.FrameCount());
    if (last < first) {
        return false;
    }
    push(new FramesRemoved(*this, QStringLiteral("Удалить выделенные"), first, last));
    return true;
}

bool EffectDocument::deleteToEnd(int current) {
    // A current frame of 0 is allowed and removes all frames; the last frame is refused because
    // nothing follows it.
    if (!editable() || current < 0 || current >= m_effect.FrameCount()) {
        return false;
    }
    // Keeping frames 1..current is taking out the frames after it.
    push(new FramesRemoved(*this, QStringLiteral("Удалить до конца"), current + 1,
                           m_effect.FrameCount()));
    return true;
}

// Tests the block against the shown channels, so the hidden ones of an 8-channel effect are out of
// reach for patterns and transforms.
bool EffectDocument::holds(const FrameBlock& block) const {
    return !block.empty() && block.firstChannel >= 1 && block.firstFrame >= 1 &&
           block.lastChannel <= m_effect.ChannelCount() && block.lastFrame <= m_effect.FrameCount();
}

bool EffectDocument::applyPattern(const FrameBlock& block, const PatternParams& params) {
    if (!editable() || !holds(block) ||
        !patternProblem(params, block.lastChannel - block.firstChannel + 1).isEmpty()) {
        return false;
    }
    return pushCells(patternName(params.kind), block, [params](Effect& e, const FrameBlock& b) {
        writeBlended(e, b, params.blend, [&params](Effect& into, const FrameBlock& at) {
            writePattern(into, at, params);
        });
    });
}

bool EffectDocument::transform(const FrameBlock& block, Transform t, int amount) {
    if (!editable() || !holds(block) ||
        !transformProblem(t, amount, m_effect.IsController()).isEmpty()) {
        return false;
    }
    return pushCells(transformName(t), block, [t, amount](Effect& e, const FrameBlock& b) {
        applyTransform(e, b, t, amount);
    });
}

bool EffectDocument::changeLength(int frames) {
    if (m_effect.FrameCount() == 0) {
        // Nothing to stretch: the new frames are dark.
        QString error;
        return insertDarkFrames(frames, 1, &error);
    }
    return changeLength(1, m_effect.FrameCount(), frames);
}

bool EffectDocument::changeLength(int first, int last, int frames) {
    const int count = m_effect.FrameCount();
    if (!editable() || first < 1 || last > count || last < first || frames < 1 ||
        frames == last - first + 1 || count - (last - first + 1) + frames > Effect::MaxFrames) {
        return false;
    }
    push(new FramesResampled(*this, first, last, frames));
    return true;
}

// Writes into the effect directly and emits nothing, so the caller has to announce the change. The
// result tells whether a cell was altered; with 15, 7, 0 the 7 becomes 0 and the result is true.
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

std::vector<uint8_t> EffectDocument::cells(const FrameBlock& block) const {
    std::vector<uint8_t> values;
    values.reserve(static_cast<size_t>(block.lastChannel - block.firstChannel + 1) *
                   static_cast<size_t>(block.lastFrame - block.firstFrame + 1));
    // Channels follow one another, each with its frames in order, and putCells relies on this.
    // Channels 2..3, frames 5..7 give six values, with channel 3 starting at index 3.
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        const std::span<const uint8_t> run = m_effect.run(c, block.firstFrame, block.lastFrame);
        values.insert(values.end(), run.begin(), run.end());
    }
    return values;
}

void EffectDocument::putCells(const FrameBlock& block, const std::vector<uint8_t>& values) {
    auto from = values.begin();
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        const std::span<uint8_t> run = m_effect.run(c, block.firstFrame, block.lastFrame);
        std::copy_n(from, run.size(), run.begin());
        from += static_cast<ptrdiff_t>(run.size());
    }
    emit cellsChanged(block);
}

bool EffectDocument::holdsCells(const FrameBlock& block, const std::vector<uint8_t>& values) const {
    auto from = values.begin();
    for (int c = block.firstChannel; c <= block.lastChannel; ++c) {
        const std::span<const uint8_t> run = m_effect.run(c, block.firstFrame, block.lastFrame);
        if (!std::equal(run.begin(), run.end(), from)) {
            return false;
        }
        from += static_cast<ptrdiff_t>(run.size());
    }
    return true;
}

bool EffectDocument::pushCells(const QString& name, const FrameBlock& block,
                               const std::function<void(Effect&, const FrameBlock&)>& tool) {
    auto* step = new CellsEdit(*this, name, block, tool);
    tool(m_effect, block);
    if (step->unchanged()) {
        delete step;
        // The cells are painted again all the same, as every tool paints what it went over.
        emit cellsChanged(block);
        return false;
    }
    step->markMade();
    push(step);
    return true;
}

void EffectDocument::runTool(const FrameBlock& block,
                             const std::function<void(Effect&, const FrameBlock&)>& tool) {
    // The tool must stay inside the block: undo holds the old values of these cells alone, and the
    // signal names no others.
    tool(m_effect, block);
    emit cellsChanged(block);
}

void EffectDocument::putFrameCount(int before, int after) {
    m_effect.resize(static_cast<int16_t>(after));
    // The last argument is the first frame that differs. Going from 10 frames to 15, or back,
    // gives 11.
    emit framesChanged(before, after, std::min(before, after) + 1);
}

std::vector<uint8_t> EffectDocument::valuesFrom(int first) const {
    std::vector<uint8_t> values;
    const int count = m_effect.FrameCount();
    values.reserve(static_cast<size_t>(Effect::Channels) *
                   static_cast<size_t>(std::max(0, count - first + 1)));
    for (int c = 1; c <= Effect::Channels && first <= count; ++c) {
        const std::span<const uint8_t> run = m_effect.run(c, first, count);
        values.insert(values.end(), run.begin(), run.end());
    }
    return values;
}

void EffectDocument::resampleFrames(int first, int last, int frames) {
    const int before = m_effect.FrameCount();
    ::resampleFrames(m_effect, first, last, frames);
    emit framesChanged(before, m_effect.FrameCount(), first);
    emit framesStretched(first, first + frames - 1);
}

void EffectDocument::putValuesFrom(int first, int last, int before,
                                   const std::vector<uint8_t>& values) {
    const int after = m_effect.FrameCount();
    m_effect.resize(static_cast<int16_t>(before));
    const int length = before - first + 1;
    for (int c = 1; c <= Effect::Channels && length > 0; ++c) {
        const auto from = values.begin() + static_cast<ptrdiff_t>(c - 1) * length;
        std::copy_n(from, length, m_effect.run(c, first, before).begin());
    }
    emit framesChanged(after, before, first);
    emit framesStretched(first, last);
}

RemovedFrames EffectDocument::framesOf(int first, int last) const {
    RemovedFrames removed;
    const int count = m_effect.FrameCount();
    const int gap = last - first + 1;
    for (int c = 1; c <= Effect::Channels; ++c) {
        // Hidden channels do not close the gap but lose frames at their end, so those are the ones
        // to save. Removing frames 5..8 of 20 keeps 5..8 of the shown channels and 17..20 of the
        // hidden ones.
        const int from = c <= m_effect.ChannelCount() ? first : count - gap + 1;
        const std::span<const uint8_t> run = m_effect.run(c, from, from + gap - 1);
        removed[static_cast<size_t>(c - 1)].assign(run.begin(), run.end());
    }
    return removed;
}

void EffectDocument::takeFrames(int first, int last) {
    const int before = m_effect.FrameCount();
    ::deleteFrames(m_effect, first, last);
    emit framesChanged(before, m_effect.FrameCount(), first);
}

void EffectDocument::putFramesBack(int first, int last, int before, const RemovedFrames& removed) {
    Effect& e = m_effect;
    const int after = e.FrameCount();
    const int gap = last - first + 1;
    // The effect regains its length at the end, so a gap must still be opened in the shown
    // channels. With frames 5..8 of 20 removed, the present 5..16 move to 9..20 and the saved
    // frames go into 5..8.
    e.resize(static_cast<int16_t>(before));
    for (int c = 1; c <= Effect::Channels; ++c) {
        const bool shown = c <= e.ChannelCount();
        // If the removed frames were the last ones, nothing follows them and the resize has
        // already made their room.
        if (shown && last < before) {
            const std::span<uint8_t> moved = e.run(c, first, before);
            // The source and target overlap and the target lies later, so copying runs from the
            // end; forwards it would overwrite frames not yet moved.
            std::copy_backward(moved.begin(), moved.end() - gap, moved.end());
        }
        const int from = shown ? first : before - gap + 1;
        const std::vector<uint8_t>& kept = removed[static_cast<size_t>(c - 1)];
        std::copy(kept.begin(), kept.end(), e.run(c, from, from + gap - 1).begin());
    }
    emit framesChanged(after, before, first);
}

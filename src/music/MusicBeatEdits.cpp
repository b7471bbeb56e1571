// The beat marks' edits of the music document, each one step on the project's undo stack that
// keeps only the marks it changes.
#include "MusicDocument.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A mark taken away, put in, or both (a move): undoing swaps the two.
class ChangeBeat : public QUndoCommand {
public:
    using Swap = std::function<void(std::optional<int> out, std::optional<int> in)>;
    ChangeBeat(const QString& name, Swap swap, std::optional<int> out, std::optional<int> in)
        : QUndoCommand(name), m_swap(std::move(swap)), m_out(out), m_in(in) {}
    // The pair is passed reversed: for a move from 500 to 620, undo takes 620 out and puts 500
    // back.
    void undo() override { m_swap(m_in, m_out); }
    void redo() override { m_swap(m_out, m_in); }

private:
    // Goes through the document's own method, so undo and redo announce the change just as the
    // first edit does. The callback captures the document, which must still exist whenever the
    // command runs.
    Swap m_swap;
    std::optional<int> m_out;
    std::optional<int> m_in;
};

// All the marks at once, as finding and clearing change them.
class ReplaceBeats : public QUndoCommand {
public:
    using Put = std::function<void(const std::vector<int>&)>;
    ReplaceBeats(const QString& name, Put put, std::vector<int> before, std::vector<int> after)
        : QUndoCommand(name), m_put(std::move(put)), m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override { m_put(m_before); }
    void redo() override { m_put(m_after); }

private:
    Put m_put;
    std::vector<int> m_before;
    std::vector<int> m_after;
};

bool holds(const std::vector<int>& beats, int ms) {
    // Relies on the marks being in ascending order. swapBeat keeps that order, but putBeats stores
    // its list as given, so that list must come sorted.
    return std::binary_search(beats.begin(), beats.end(), ms);
}

} // namespace

bool MusicDocument::tapBeat(int musicMs) {
    // Rounds to the nearest 10 ms before the duplicate test, so taps at 1231 and 1234 both mean
    // 1230 and the second is refused.
    const int ms = int(std::lround(musicMs / 10.0)) * 10;
    if (!music() || ms < 0 || holds(beats(), ms)) {
        return false;
    }
    // Pushing runs redo at once, so the mark is already in the list when this returns.
    m_undo.push(new ChangeBeat(
        QStringLiteral("Удар"), [this](auto out, auto in) { swapBeat(out, in); }, std::nullopt,
        ms));
    return true;
}

bool MusicDocument::removeBeat(int musicMs) {
    // The time must be exactly that of a mark, as nothing is rounded here.
    if (!music() || !holds(beats(), musicMs)) {
        return false;
    }
    m_undo.push(new ChangeBeat(
        QStringLiteral("Удалить удар"), [this](auto out, auto in) { swapBeat(out, in); }, musicMs,
        std::nullopt));
    return true;
}

bool MusicDocument::moveBeat(int fromMs, int toMs) {
    // A move onto another mark is refused, as it would leave two marks at one time.
    if (!music() || fromMs == toMs || toMs < 0 || !holds(beats(), fromMs) || holds(beats(), toMs)) {
        return false;
    }
    m_undo.push(new ChangeBeat(
        QStringLiteral("Сдвинуть удар"), [this](auto out, auto in) { swapBeat(out, in); }, fromMs,
        toMs));
    return true;
}

bool MusicDocument::clearBeats() {
    // Nothing to clear means no step, so the undo stack gets no entry without an effect.
    if (!music() || beats().empty()) {
        return false;
    }
    pushBeats(QStringLiteral("Очистить удары"), {});
    return true;
}

void MusicDocument::findBeats() {
    if (!music()) {
        return;
    }
    m_finding = true;
    if (m_waveforms.request(music()->file)) {
        finishFinding();
    }
}

void MusicDocument::finishFinding() {
    if (!m_finding || !music()) {
        return;
    }
    m_finding = false;
    std::vector<int> found = m_waveforms.beats(music()->file);
    if (found != beats()) {
        pushBeats(QStringLiteral("Найти удары"), std::move(found));
    }
}

void MusicDocument::pushBeats(const QString& name, std::vector<int> beats) {
    m_undo.push(new ReplaceBeats(
        name, [this](const std::vector<int>& b) { putBeats(b); }, this->beats(), std::move(beats)));
}

void MusicDocument::swapBeat(std::optional<int> out, std::optional<int> in) {
    // Needs music to be attached: the edits check it before pushing, and undo and redo run with no
    // check of their own.
    std::vector<int>& beats = m_sidecar.music->beats;
    // With nothing to take out the search gives end(), which is never dereferenced. lower_bound
    // may also stop at a later mark, hence the comparison before erasing.
    if (const auto at = out ? std::lower_bound(beats.begin(), beats.end(), *out) : beats.end();
        at != beats.end() && *at == *out) {
        beats.erase(at);
    }
    if (in) {
        // The place is looked up after the erase, which may have shifted the marks and invalidated
        // earlier iterators.
        beats.insert(std::lower_bound(beats.begin(), beats.end(), *in), *in);
    }
    emit beatsChanged();
}

void MusicDocument::putBeats(const std::vector<int>& beats) {
    m_sidecar.music->beats = beats;
    emit beatsChanged();
}

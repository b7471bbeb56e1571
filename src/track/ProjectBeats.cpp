// The project's edits of the music's beat marks: each checks that there is something to do and
// pushes one step keeping only the marks it changes.
#include "ProjectDocument.h"
#include "ProjectStep.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The binary search gives right answers only while the marks are in ascending order, which the set
// differences in pushBeats need as well.
bool holds(const std::vector<int>& beats, int ms) {
    return std::binary_search(beats.begin(), beats.end(), ms);
}

} // namespace

bool ProjectDocument::tapBeat(int musicMs) {
    // Rounds to the nearest 10 ms with halves away from zero: 1234 becomes 1230 and 1235 becomes
    // 1240. The sign is checked after rounding, so -4 becomes 0 and passes while -5 becomes -10
    // and is refused.
    const int ms = int(std::lround(musicMs / 10.0)) * 10;
    if (!m_music.music() || ms < 0 || holds(m_music.beats(), ms)) {
        return false;
    }
    push(new BeatStep(*this, QStringLiteral("Удар"), {}, {ms}));
    return true;
}

bool ProjectDocument::removeBeat(int musicMs) {
    // The time is not rounded here, so it must equal a mark exactly.
    if (!m_music.music() || !holds(m_music.beats(), musicMs)) {
        return false;
    }
    push(new BeatStep(*this, QStringLiteral("Удалить удар"), {musicMs}, {}));
    return true;
}

bool ProjectDocument::moveBeat(int fromMs, int toMs) {
    const std::vector<int>& beats = m_music.beats();
    if (!m_music.music() || fromMs == toMs || toMs < 0 || !holds(beats, fromMs) ||
        holds(beats, toMs)) {
        return false;
    }
    push(new BeatStep(*this, QStringLiteral("Сдвинуть удар"), {fromMs}, {toMs}));
    return true;
}

bool ProjectDocument::clearBeats() {
    if (!m_music.music() || m_music.beats().empty()) {
        return false;
    }
    pushBeats(QStringLiteral("Очистить удары"), {});
    return true;
}

// Splits the change into marks lost and marks gained; both lists must be sorted. From {100, 200,
// 300} to {200, 400}, `out` is {100, 300} and `in` is {400}, while 200 stays out of the step.
void ProjectDocument::pushBeats(const QString& name, const std::vector<int>& after) {
    const std::vector<int>& before = m_music.beats();
    std::vector<int> out;
    std::vector<int> in;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(out));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(in));
    if (!out.empty() || !in.empty()) {
        push(new BeatStep(*this, name, std::move(out), std::move(in)));
    }
}

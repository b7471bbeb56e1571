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
    const int ms = int(std::lround(musicMs / 10.0)) * 10;
    if (!m_music.music() || ms < 0 || holds(m_music.beats(), ms)) {
        return false;
    }
    push(new BeatStep(*this, QStringLiteral("Удар"), {{}, {ms}}));
    return true;
}

bool ProjectDocument::removeBeat(int musicMs) {
    if (!m_music.music() || !holds(m_music.beats(), musicMs)) {
        return false;
    }
    // A bar it started is kept aside: undone, the mark starts it again.
    push(new BeatStep(*this, QStringLiteral("Удалить удар"), {{musicMs}, {}}));
    return true;
}

bool ProjectDocument::moveBeat(int fromMs, int toMs) {
    const std::vector<int>& beats = m_music.beats();
    if (!m_music.music() || fromMs == toMs || toMs < 0 || !holds(beats, fromMs) ||
        holds(beats, toMs)) {
        return false;
    }
    // A mark that starts a bar takes the bar along.
    BeatChange change{{fromMs}, {toMs}};
    if (holds(m_music.bars(), fromMs)) {
        change.barsOut = {fromMs};
        change.barsIn = {toMs};
    }
    push(new BeatStep(*this, QStringLiteral("Сдвинуть удар"), std::move(change)));
    return true;
}

bool ProjectDocument::clearBeats() {
    if (!m_music.music() || m_music.beats().empty()) {
        return false;
    }
    pushBeats(QStringLiteral("Очистить удары"), {});
    return true;
}

namespace {
// What takes `before` to `after`: the times taken away, then those put in.
std::pair<std::vector<int>, std::vector<int>> difference(const std::vector<int>& before,
                                                         const std::vector<int>& after) {
    std::pair<std::vector<int>, std::vector<int>> outIn;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(outIn.first));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(outIn.second));
    return outIn;
}
} // namespace

void ProjectDocument::pushBeats(const QString& name, const FoundBeats& after) {
    auto [out, in] = difference(m_music.beats(), after.beats);
    auto [barsOut, barsIn] = difference(m_music.music()->bars, after.bars);
    if (!out.empty() || !in.empty() || !barsOut.empty() || !barsIn.empty()) {
        push(new BeatStep(*this, name,
                          {std::move(out), std::move(in), std::move(barsOut), std::move(barsIn)}));
    }
}

#include "MusicAnalysis.h"

#include "BeatCache.h"
#include "BeatTracker.h"
#include "SharedAudio.h"

MusicAnalysis analyseMusic(const QString& path, bool withBeats, const std::atomic<bool>* cancel) {
    MusicAnalysis analysis;
    analysis.audio = decodeShared(path, cancel, &analysis.error);
    if (!analysis.audio) {
        return analysis;
    }
    analysis.waveform = waveformOf(*analysis.audio);
    if (!withBeats) {
        return analysis;
    }
    if (std::optional<FoundBeats> kept = cachedBeats(path)) {
        analysis.beats = std::move(*kept);
        return analysis;
    }
    const DecodedAudio& audio = *analysis.audio;
    if (std::optional<FoundBeats> found =
            findBeatsAndBars(audio.samples.data(), size_t(audio.frames()), audio.channels,
                             audio.sampleRate, cancel)) {
        analysis.beats = std::move(*found);
        // Without the cache the file is only analysed again next time: nothing to tell the user.
        QString ignored;
        storeBeats(path, analysis.beats, &ignored);
    }
    return analysis;
}

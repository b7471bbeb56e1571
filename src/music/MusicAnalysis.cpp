#include "MusicAnalysis.h"

#include "SharedAudio.h"

MusicAnalysis analyseMusic(const QString& path, const std::atomic<bool>* cancel) {
    MusicAnalysis analysis;
    analysis.audio = decodeShared(path, cancel, &analysis.error);
    if (analysis.audio) {
        analysis.waveform = waveformOf(*analysis.audio);
    }
    return analysis;
}

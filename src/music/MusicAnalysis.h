#pragma once

#include "AudioFile.h"
#include "FoundBeats.h"
#include "Waveform.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// All that is worked out of one piece of music in the background, from one decoding of it.
struct MusicAnalysis {
    std::shared_ptr<const DecodedAudio> audio; // what the analyses share; gone with the analysis
    std::optional<Waveform> waveform;
    FoundBeats beats; // found, or kept from an earlier analysis of the same file
    QString error;    // why there is nothing; empty when cancelled
};

// Decodes the file (or takes the samples someone already decoded) and works out its waveform and,
// when `withBeats`, its beats, on the calling thread with no event loop; `cancel` makes it give up
// between blocks.
MusicAnalysis analyseMusic(const QString& path, bool withBeats, const std::atomic<bool>* cancel);

#pragma once

#include "AudioFile.h"

#include <memory>

// Decoded music shared by whoever needs it in the run (the waveform, the player): a file is
// decoded once while anyone still holds its samples, and decoded anew once it has changed on the
// disk. Safe to call from any thread; decoding happens on the calling one, as decodeAudio.
std::shared_ptr<const DecodedAudio> decodeShared(const QString& path,
                                                 const std::atomic<bool>* cancel, QString* error);

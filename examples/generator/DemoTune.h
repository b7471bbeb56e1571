#pragma once

#include "Effect.h"

#include <QList>

#include <cstdint>
#include <vector>

// The demo show's music, made to go with its track: a note on every fourth frame, a phrase of its
// own for every effect on the track with a low beat where the effect begins, each note as loud as
// the lamps are bright in its frame, so the waveform on the track rises and falls with the show.
QList<int16_t> demoTune(const std::vector<const Effect*>& track, int sampleRate);

#pragma once

#include <atomic>
#include <optional>
#include <vector>

// The beats of a piece of music, found from its samples. aubio's tempo tracker hears them, but on
// a steady beat its marks wander by tens of milliseconds and it takes a second or two to lock on;
// where the tempo holds, the marks are laid on a regular grid instead, which also fills the beats
// it missed and drops the ones it heard twice. Where the tempo changes, aubio's marks stay.

// Beat times in whole milliseconds of the music, sorted. Nothing when `cancel` was raised while
// working; silence gives an empty list.
std::optional<std::vector<int>> findBeats(const std::vector<float>& mono, int sampleRate,
                                          const std::atomic<bool>* cancel = nullptr);

// aubio's own marks, in milliseconds, before any fitting.
std::optional<std::vector<double>> trackBeats(const std::vector<float>& mono, int sampleRate,
                                              const std::atomic<bool>* cancel = nullptr);

// The median interval between successive beats, in ms; 0 with fewer than two beats.
double medianBeatInterval(const std::vector<int>& beatsMs);
// 60000 / the median interval; 0 with fewer than two beats.
double beatTempo(const std::vector<int>& beatsMs);

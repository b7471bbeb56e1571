#!/usr/bin/python3
"""The true beats of a MIDI file, from its tempo map: one line per beat, its time in milliseconds
and 1 where it starts a bar (else 0).

Usage: truth.py FILE.mid BEAT BAR FIRST
BEAT is the beat's length in MIDI quarter notes, BAR the beats to a bar, FIRST the first downbeat
in quarter notes after the file's start (0, but for a tune that starts on an upbeat): sequencers
write the first bar from the file's first tick, whenever its first note sounds."""
import sys

import mido


def tempo_map(midi):
    """(tick, microseconds per quarter) changes, sorted; the MIDI default before the first."""
    changes = [(0, 500000)]
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "set_tempo":
                changes.append((tick, message.tempo))
    changes.sort(key=lambda change: change[0])
    return changes


def last_note(midi):
    last = 0
    for track in midi.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type in ("note_on", "note_off"):
                last = max(last, tick)
    return last


def tick_to_ms(tick, changes, per_quarter):
    ms, at, tempo = 0.0, 0, changes[0][1]
    for change_tick, change_tempo in changes:
        if change_tick >= tick:
            break
        ms += (change_tick - at) * tempo / per_quarter / 1000.0
        at, tempo = change_tick, change_tempo
    return ms + (tick - at) * tempo / per_quarter / 1000.0


def main():
    midi = mido.MidiFile(sys.argv[1])
    beat_ticks = float(sys.argv[2]) * midi.ticks_per_beat
    per_bar = int(sys.argv[3])
    downbeat_ticks = float(sys.argv[4]) * midi.ticks_per_beat
    changes = tempo_map(midi)
    last = last_note(midi)
    first = downbeat_ticks
    index = 0
    while first + index * beat_ticks <= last:
        tick = first + index * beat_ticks
        bar = 1 if index % per_bar == 0 else 0
        print(f"{tick_to_ms(tick, changes, midi.ticks_per_beat):.1f} {bar}")
        index += 1


main()

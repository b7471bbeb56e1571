#!/usr/bin/python3
"""Scores beat marks against the true beats of a song.

Usage: score.py TRUE.beats MARKS_MS...
Prints the F-measure (a mark counts when it lies within 70 ms of a true beat not yet taken; the
beats of the first 5 s are left out of both lists, as a tracker is allowed time to lock on), the
tempo of the marks (60000 / the median interval) and the median distance of the matched marks from
their beats, in ms."""
import statistics
import sys

WINDOW_MS = 70.0
SKIP_MS = 5000.0


def f_measure(truth, marks):
    truth = [t for t in truth if t >= SKIP_MS]
    marks = [m for m in marks if m >= SKIP_MS]
    if not truth or not marks:
        return 0.0, []
    taken = [False] * len(truth)
    distances = []
    j = 0
    for mark in marks:
        while j < len(truth) and truth[j] < mark - WINDOW_MS:
            j += 1
        best = None
        k = j
        while k < len(truth) and truth[k] <= mark + WINDOW_MS:
            if not taken[k] and (best is None or abs(truth[k] - mark) < abs(truth[best] - mark)):
                best = k
            k += 1
        if best is not None:
            taken[best] = True
            distances.append(mark - truth[best])
    hits = len(distances)
    precision, recall = hits / len(marks), hits / len(truth)
    if hits == 0:
        return 0.0, []
    return 2 * precision * recall / (precision + recall), distances


def tempo(marks):
    if len(marks) < 2:
        return 0.0
    return 60000.0 / statistics.median(b - a for a, b in zip(marks, marks[1:]))


def main():
    truth = [float(line.split()[0]) for line in open(sys.argv[1]) if line.strip()]
    marks = sorted(float(m) for m in sys.argv[2:])
    f, distances = f_measure(truth, marks)
    median = statistics.median(abs(d) for d in distances) if distances else float("nan")
    print(f"{f:.3f} {tempo(marks):.1f} {median:.1f} {tempo(truth):.1f}")


main()

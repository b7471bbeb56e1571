#pragma once

#include "Schedule.h"

#include <QRandomGenerator>

#include <vector>

// Where an entry's shows stand in one window: the show that plays (the intro, or one of the
// list), the order of the pass under way and how far it has got, and the passes played out.
// An entry of one project is a list of that one show whose passes its live run plays itself.
struct ScheduleListPlace {
    static constexpr int Intro = -1;
    int show = 0; // Intro, or an index into the entry's shows
    std::vector<int> order;
    size_t next = 0;
    int passes = 0;

    // The place at the start of a window: the intro, else the first show of a pass drawn anew.
    static ScheduleListPlace first(const ScheduleEntry& entry, QRandomGenerator& random);
    // The show just played is over: counts the list's pass when it ended one, and tells whether
    // the list goes on (and moves to its next show) or has played its passes out.
    bool goOn(const ScheduleEntry& entry, QRandomGenerator& random);
    // The show that plays, as written in the file.
    QString written(const ScheduleEntry& entry) const;
    // The passes the show's own run plays: a list's shows play once each.
    int runPasses(const ScheduleEntry& entry) const { return entry.isList() ? 1 : entry.passes; }

private:
    void advance(const ScheduleEntry& entry, QRandomGenerator& random);
};

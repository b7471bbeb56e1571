#include "ScheduleList.h"

#include <algorithm>
#include <numeric>

ScheduleListPlace ScheduleListPlace::first(const ScheduleEntry& entry, QRandomGenerator& random) {
    ScheduleListPlace place;
    if (!entry.isList()) {
        return place;
    }
    place.show = Intro;
    if (entry.intro.isEmpty()) {
        place.advance(entry, random);
    }
    return place;
}

bool ScheduleListPlace::goOn(const ScheduleEntry& entry, QRandomGenerator& random) {
    if (!entry.isList()) {
        return false;
    }
    if (show != Intro && next == order.size()) {
        ++passes;
    }
    if (entry.passes != 0 && passes >= entry.passes) {
        return false;
    }
    advance(entry, random);
    return true;
}

void ScheduleListPlace::advance(const ScheduleEntry& entry, QRandomGenerator& random) {
    if (next >= order.size()) {
        const int last = show;
        order.resize(static_cast<size_t>(entry.shows.size()));
        std::iota(order.begin(), order.end(), 0);
        if (entry.shuffle) {
            std::shuffle(order.begin(), order.end(), random);
            // A new pass never opens with the show that closed the last one.
            if (order.size() > 1 && order.front() == last) {
                std::swap(order.front(),
                          order[1 + random.bounded(static_cast<quint32>(order.size() - 1))]);
            }
        }
        next = 0;
    }
    show = order[next++];
}

QString ScheduleListPlace::written(const ScheduleEntry& entry) const {
    if (!entry.isList()) {
        return entry.project;
    }
    return show == Intro ? entry.intro : entry.shows[static_cast<qsizetype>(show)];
}

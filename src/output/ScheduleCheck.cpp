#include "ScheduleCheck.h"

#include "Effect.h"
#include "MainModule.h"
#include "ProjectDocument.h"

namespace {

// What is wrong with one show: nothing, or the reasons one by one.
QStringList showProblems(const QString& path, const ScheduleDevice& device) {
    MainModule state;
    ProjectDocument project(state);
    QString error;
    QString notice;
    if (!project.open(path, &error, &notice)) {
        return {error};
    }
    QStringList problems;
    if (const std::optional<LiveRunProblem> p =
            LiveRun::problem(state, scheduleRunSettings(device, 1))) {
        problems << p->text;
    }
    for (int i = 1; i <= state.TrackCount; ++i) {
        if (!readEffectFile(state.TrackPaths[static_cast<size_t>(i)], &error)) {
            problems << error;
        }
    }
    if (device.music && !notice.isEmpty()) {
        problems << notice;
    }
    return problems;
}

} // namespace

LiveRunSettings scheduleRunSettings(const ScheduleDevice& d, int passes) {
    LiveRunSettings settings;
    settings.device = d.device;
    settings.LptBase = d.lptBase;
    settings.ComPort = d.com;
    if (const std::optional<NetworkProtocol> protocol = outputDevices()[d.device].network) {
        NetworkSettings network;
        network.protocol = *protocol;
        network.host = d.host;
        network.universe = d.universe;
        network.startAddress = d.address;
        network.priority = d.priority;
        settings.network = network;
    }
    settings.passes = {passes == 0 ? 1 : passes, passes == 0};
    settings.intervalMs = d.intervalMs;
    return settings;
}

QStringList checkSchedule(const Schedule& schedule) {
    QStringList lines;
    for (size_t i = 0; i < schedule.entries.size(); ++i) {
        const ScheduleEntry& e = schedule.entries[i];
        QStringList shows = e.isList() ? e.shows : QStringList{e.project};
        if (!e.intro.isEmpty()) {
            shows.prepend(e.intro);
        }
        for (const QString& show : shows) {
            for (const QString& problem :
                 showProblems(schedule.projectPath(show), schedule.device)) {
                lines << QStringLiteral("запись %1, %2: %3")
                             .arg(i + 1)
                             .arg(show, QString(problem).replace(u'\n', u' '));
            }
        }
    }
    return lines;
}

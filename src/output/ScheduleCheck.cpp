#include "ScheduleCheck.h"

#include "DeviceRunSettings.h"
#include "Effect.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "RigDevices.h"
#include "RigDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each effect of the track that its run would fail to read, `part` put before the reason.
void effectProblems(const MainModule& state, const QString& part, QStringList& problems) {
    QString error;
    for (int i = 1; i <= state.TrackCount; ++i) {
        if (!readEffectFile(state.TrackPaths[static_cast<size_t>(i)], &error)) {
            problems << part + error;
        }
    }
}

// A show of several projects as play opens it: the show and every part's project and device,
// refused at the first of them as play refuses; then each part's effects, and the show's music
// when the schedule plays music.
QStringList rigProblems(const QString& path, const ScheduleDevice& device) {
    RigDocument rig;
    QString error;
    if (!rig.open(path, &error) || !rigOutputs(rig, &error)) {
        return {error};
    }
    QStringList problems;
    for (int i = 0; i < rig.partCount(); ++i) {
        effectProblems(rig.project(i), rig.partTitle(i) + QStringLiteral(": "), problems);
    }
    if (device.music && !rig.musicPath().isEmpty() && !QFileInfo::exists(rig.musicPath())) {
        problems << QStringLiteral("Музыка не найдена: ") +
                        QDir::toNativeSeparators(rig.musicPath());
    }
    return problems;
}

// What is wrong with one show: nothing, or the reasons one by one.
QStringList showProblems(const QString& path, const ScheduleDevice& device) {
    if (isRigFile(path)) {
        return rigProblems(path, device);
    }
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
    effectProblems(state, {}, problems);
    if (device.music && !notice.isEmpty()) {
        problems << notice;
    }
    return problems;
}

} // namespace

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

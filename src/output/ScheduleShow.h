#pragma once

#include "LiveRun.h"
#include "ScheduleRunner.h"
#include "ShowSetUp.h"

#include <QObject>

#include <memory>

// The live runs of a schedule: the project opened as the main window opens it, or a show of
// several projects (a ".rig" file) as play opens it, each part on its own device, and a LiveRun
// as play's, held open ahead of the window and let go on its start, with the music following
// the frames. This is the one place that knows how a scheduled show is played; what
// goes wrong with a show's music is told through `tell` and the show goes on.
class ScheduleShow : public QObject, public ShowStarter {
    Q_OBJECT
public:
    explicit ScheduleShow(ShowTell tell);
    ~ScheduleShow() override;

    bool prepare(const ShowRequest& request, QString* error) override;
    int preparedIntervalMs() const override { return m_preparedInterval; }
    void go() override;
    void finishPass() override;
    void finishFrame() override;
    void stop() override;

signals:
    // The first frame of the run let go has gone out.
    void firstFrame();
    void passEnded();
    // The run ended by itself: its passes are played out or its pass was finished (no text),
    // or the device failed (the text). The stop steps are done.
    void runEnded(const QString& error);

private:
    struct Run;
    bool openProject(Run& run, const ShowRequest& request, QString* error);
    bool openRig(Run& run, const ShowRequest& request, QString* error);
    // The run's port and live run, begun on its device.
    bool startDevice(Run& run, QString* error);
    void frameShown();
    ShowTell m_tell;
    std::unique_ptr<Run> m_run;
    std::unique_ptr<Run> m_next; // opened while m_run plays, let go by go()
    int m_serial = 0;
    int m_preparedInterval = 0;
};

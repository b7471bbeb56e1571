// Opening a project whose track holds 255 effects of 32000 frames each, and every track
// operation on such a track, in the track window with its grid.
#include "CellGrid.h"
#include "Effect.h"
#include "MainModule.h"
#include "Manager.h"
#include "ManagerListBox.h"
#include "MusicDocument.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "Prompts.h"
#include "SceneTarget.h"
#include "Track.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class SilentPrompts : public Prompts {
public:
    Answer message(const QString&, const QString&, Icon, Buttons) override { return Answer::Ok; }
    QString chooseFile(const QString&, FileDialogMode, const DialogMemory::Start&) override {
        return {};
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    void beep() override {}
};

// A project file of 255 track entries (and as many manager entries), all 32000 frames long.
struct LongProject {
    LongProject() {
        QString error;
        effect = dir.filePath(QStringLiteral("long.eff"));
        writeEffectFile(effect, Effect(3, Effect::MaxFrames), &error);
        ProjectData data{3, {}, {}};
        for (int k = 0; k < MainModule::MaxListEntries; ++k) {
            data.managerPaths << effect;
            data.trackPaths << effect;
        }
        file = dir.filePath(QStringLiteral("long.prj"));
        saveProjectFile(file, data, &error);
    }
    QTemporaryDir dir;
    QString effect;
    QString file;
};

const LongProject& longProject() {
    static const LongProject project;
    return project;
}

// The two windows with the long project open.
struct Windows {
    Windows() {
        open();
        manager.List1->setCurrentRow(0);
    }
    void open() {
        QString error;
        project.open(*readProjectFile(longProject().file, &error));
    }
    void drop() {
        manager.arm();
        QMimeData mime;
        mime.setData(QLatin1String(ManagerEntryMime), QByteArray());
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(track.MSFlexGrid1->viewport(), &enter);
    }
    MainModule state;
    SilentPrompts prompts;
    ProjectDocument project{state};
    Manager manager{project, prompts};
    // The benchmarks never play, so the scene is never asked for.
    struct NoScene : SceneTarget {
        void Rendering(const Frame&) override {}
    } scene;
    Track track{project, prompts, manager, [this]() -> SceneTarget& { return scene; }};
};

void BM_OpenLongProject(benchmark::State& s) {
    Windows w;
    for (auto _ : s) {
        w.open();
    }
    s.counters["frames"] = w.state.TrackFrames;
}
BENCHMARK(BM_OpenLongProject)->Unit(benchmark::kMillisecond);

void BM_DropOntoAFullLengthTrack(benchmark::State& s) {
    Windows w;
    for (auto _ : s) {
        s.PauseTiming();
        w.track.deleteEffect();
        s.ResumeTiming();
        w.drop();
    }
    s.counters["columns"] = w.state.TrackCount;
}
BENCHMARK(BM_DropOntoAFullLengthTrack)->Unit(benchmark::kMillisecond);

void BM_DeleteFromAFullTrack(benchmark::State& s) {
    Windows w;
    for (auto _ : s) {
        w.track.MSFlexGrid1->setCol(0);
        w.track.deleteEffect();
        s.PauseTiming();
        w.drop();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFromAFullTrack)->Unit(benchmark::kMillisecond);

void BM_MoveOnAFullTrack(benchmark::State& s) {
    Windows w;
    w.track.MSFlexGrid1->setCol(127);
    bool right = true;
    for (auto _ : s) {
        right ? w.track.moveRight() : w.track.moveLeft();
        right = !right;
    }
}
BENCHMARK(BM_MoveOnAFullTrack)->Unit(benchmark::kMillisecond);

// The full track drawn with 1000 beat marks over its music, all of them in the cells in view:
// each mark is a line of its own at this zoom.
void BM_DrawAFullTrackWithBeats(benchmark::State& s) {
    Windows w;
    MusicDocument music;
    ProjectMusic marked{longProject().dir.filePath(QStringLiteral("none.wav")), -250};
    for (int k = 0; k < 1000; ++k) {
        marked.beats.push_back(k * 2000);
    }
    music.replace({marked, {}});
    w.track.setMusic(music);
    for (auto _ : s) {
        w.track.MSFlexGrid1->viewport()->grab();
    }
}
BENCHMARK(BM_DrawAFullTrackWithBeats)->Unit(benchmark::kMillisecond);

void BM_ZoomAFullTrack(benchmark::State& s) {
    Windows w;
    int i = 0;
    for (auto _ : s) {
        w.track.zoom(i);
        i = 1 - i;
    }
}
BENCHMARK(BM_ZoomAFullTrack)->Unit(benchmark::kMillisecond);

void BM_ClickOnAFullTrack(benchmark::State& s) {
    Windows w;
    for (auto _ : s) {
        w.track.MSFlexGrid1->setCol(200);
        w.track.clickGrid();
    }
}
BENCHMARK(BM_ClickOnAFullTrack)->Unit(benchmark::kMillisecond);

} // namespace

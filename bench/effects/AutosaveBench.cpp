// What the window's thread pays when a copy of the longest effect is taken: the bytes and the
// note handed to the recovery writer, which writes them on its own thread.
#include "Autosave.h"
#include "EffectDocument.h"
#include "Recovery.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_AutosaveStartLongestEffect(benchmark::State& state) {
    QTemporaryDir dir;
    Recovery recovery(dir.filePath(QStringLiteral("recovery")));
    QString error;
    if (!recovery.begin(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    EffectDocument doc;
    doc.newEffect(3, Effect::MaxFrames);
    QObject owner;
    Autosave* autosave = recovery.watch(
        QStringLiteral("effect"), doc, [&doc] { return encodeEffect(doc.effect()); },
        [] { return QString(); }, &owner);
    bool up = true;
    for (auto _ : state) {
        state.PauseTiming();
        doc.press(1, 1, up);
        up = !up;
        // The last copy is on the disk, so that the writer's thread does not share the core.
        recovery.writer().finish();
        state.ResumeTiming();
        autosave->tick();
    }
    recovery.writer().finish();
    state.counters["copies"] = autosave->copiesTaken();
}
BENCHMARK(BM_AutosaveStartLongestEffect)->Unit(benchmark::kMillisecond);

} // namespace

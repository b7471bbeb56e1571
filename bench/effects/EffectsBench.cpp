// The editor's heaviest moments on the longest effect: opening it, and the tools over all of it,
// each with the painting of the visible part of the grid.
#include "CellGrid.h"
#include "EffEditor.h"
#include "MainModule.h"
#include "Patterns.h"
#include "Prompts.h"
#include "SceneTarget.h"
#include "Transforms.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

class OpenPrompts : public Prompts {
public:
    QString path;
    Answer message(const QString&, const QString&, Icon, Buttons) override { return Answer::Yes; }
    QString chooseFile(const QString&, FileDialogMode mode, const DialogMemory::Start&) override {
        return mode == FileDialogMode::Open ? path : QString();
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    void beep() override {}
};

class NoScene : public SceneTarget {
public:
    void Rendering(const Frame&) override {}
};

// A 16-channel effect of 32000 frames, every value different from its neighbours.
QString writeLongest(const QTemporaryDir& dir) {
    Effect e(3, Effect::MaxFrames);
    for (int c = 1; c <= 16; ++c) {
        for (int f = 1; f <= Effect::MaxFrames; ++f) {
            e.setValue(c, f, static_cast<uint8_t>((c + f) % 16));
        }
    }
    const QString path = dir.filePath(QStringLiteral("longest.eff"));
    QString error;
    writeEffectFile(path, e, &error);
    return path;
}

// The heap in use; blocks as large as an undo step may be mapped on their own rather than taken
// from the heap, so those count too.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct Bench {
    QTemporaryDir dir;
    MainModule state;
    OpenPrompts prompts;
    NoScene scene;
    EffEditor editor{state, prompts, [this]() -> SceneTarget& { return scene; }};

    Bench() {
        prompts.path = writeLongest(dir);
        editor.show();
        editor.openEffect();
    }
    void paint() { editor.grid()->viewport()->grab(); }
    void selectAll() { editor.grid()->setSelection(1, 1, 16, Effect::MaxFrames); }
    // Takes the last round's step back, so that the next round changes the effect again.
    void undoLast() {
        if (editor.document().canUndo()) {
            editor.document().undo();
        }
    }
};

void BM_OpenLongestEffect(benchmark::State& st) {
    Bench b;
    for (auto _ : st) {
        b.editor.openEffect();
        b.paint();
    }
    if (b.editor.effect().FrameCount() != Effect::MaxFrames) {
        st.SkipWithError("the effect did not open");
    }
    st.counters["file_bytes"] = 3 + 16 * Effect::MaxFrames;
}
BENCHMARK(BM_OpenLongestEffect)->Unit(benchmark::kMillisecond);

// A tool that would change nothing keeps no step, so each round starts from the effect as it was.
template <typename Tool> void runOverAll(benchmark::State& st, Tool tool) {
    Bench b;
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        b.selectAll();
        st.ResumeTiming();
        tool(b.editor);
        b.paint();
    }
}

void BM_SwitchOnAll(benchmark::State& st) {
    runOverAll(st, [](EffEditor& e) { e.switchOn(); });
}
void BM_FadeInAll(benchmark::State& st) {
    runOverAll(st, [](EffEditor& e) { e.fadeIn(); });
}
void BM_PaletteFillAll(benchmark::State& st) {
    runOverAll(st, [](EffEditor& e) { e.paletteFill(7); });
}
BENCHMARK(BM_SwitchOnAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeInAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteFillAll)->Unit(benchmark::kMillisecond);

void BM_PasteWholeEffect(benchmark::State& st) {
    Bench b;
    b.selectAll();
    b.editor.copyFrames();
    // The frames pasted one frame on from where they were copied.
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        b.editor.grid()->setCol(2);
        st.ResumeTiming();
        b.editor.pasteFrames();
        b.paint();
    }
}
BENCHMARK(BM_PasteWholeEffect)->Unit(benchmark::kMillisecond);

// Makes one edit over all of the longest effect, then undoes and redoes it, each with the
// repaint; the step's heap is what the edit's undo step keeps.
template <typename Edit> void undoRedoOverAll(benchmark::State& st, Edit edit) {
    Bench b;
    b.selectAll();
    const size_t before = heapInUse();
    edit(b.editor);
    st.counters["step_bytes"] = double(heapInUse() - before);
    EffectDocument& doc = b.editor.document();
    for (auto _ : st) {
        doc.undo();
        b.paint();
        doc.redo();
        b.paint();
    }
    st.counters["changed_bytes"] = 16.0 * Effect::MaxFrames;
}

void BM_UndoRedoFadeAll(benchmark::State& st) {
    undoRedoOverAll(st, [](EffEditor& e) { e.fadeIn(); });
}
BENCHMARK(BM_UndoRedoFadeAll)->Unit(benchmark::kMillisecond);

// A pattern laid over all of the longest effect again and again, with the repaint; each round
// first undoes the last, so that every round changes the effect.
void patternOverAll(benchmark::State& st, const PatternParams& p) {
    Bench b;
    const FrameBlock all{1, 16, 1, Effect::MaxFrames};
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        st.ResumeTiming();
        if (!b.editor.document().applyPattern(all, p)) {
            st.SkipWithError("the pattern changed nothing");
        }
        b.paint();
    }
}

// Each pattern over all of the longest effect, with the repaint.
void BM_PatternAll(benchmark::State& st) {
    PatternParams p;
    p.kind = static_cast<int>(st.range(0));
    p.of<ChasePattern>().width = 2;
    p.of<ChasePattern>().bounce = true;
    patternOverAll(st, p);
    st.SetLabel(patternWord(p.kind).toStdString());
}
BENCHMARK(BM_PatternAll)->DenseRange(0, PatternKindCount - 1)->Unit(benchmark::kMillisecond);

// Each transform over all of the longest effect, with the repaint.
void BM_TransformAll(benchmark::State& st) {
    Bench b;
    const auto t = static_cast<Transform>(st.range(0));
    const int amount = t == Transform::Brightness ? 150 : 3;
    const FrameBlock all{1, 16, 1, Effect::MaxFrames};
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        st.ResumeTiming();
        if (!b.editor.document().transform(all, t, amount)) {
            st.SkipWithError("the transform was refused");
        }
        b.paint();
    }
    st.SetLabel(transformWord(t).toStdString());
}
BENCHMARK(BM_TransformAll)->DenseRange(0, TransformCount - 1)->Unit(benchmark::kMillisecond);

// The longest effect's length changed by one frame and back, with the repaint of the grid.
void BM_ChangeLengthOfTheLongest(benchmark::State& st) {
    Bench b;
    int frames = Effect::MaxFrames;
    for (auto _ : st) {
        frames = frames == Effect::MaxFrames ? Effect::MaxFrames - 1 : Effect::MaxFrames;
        b.editor.document().changeLength(frames);
        b.paint();
    }
}
BENCHMARK(BM_ChangeLengthOfTheLongest)->Unit(benchmark::kMillisecond);

// A twinkle, the pattern whose redo draws the most.
void BM_UndoRedoPatternAll(benchmark::State& st) {
    undoRedoOverAll(st, [](EffEditor& e) {
        PatternParams p;
        p.kind = patternKindOf<TwinklePattern>;
        e.document().applyPattern({1, 16, 1, Effect::MaxFrames}, p);
    });
}
BENCHMARK(BM_UndoRedoPatternAll)->Unit(benchmark::kMillisecond);

// The composing tools over all of the longest effect, each with the repaint; every round starts
// from the effect as it was.

// The block of 16 x 32000 levels, onto the system clipboard as text too.
void BM_CopyBlockAll(benchmark::State& st) {
    Bench b;
    b.selectAll();
    for (auto _ : st) {
        b.editor.copyBlock();
        b.paint();
    }
}
BENCHMARK(BM_CopyBlockAll)->Unit(benchmark::kMillisecond);

// The whole effect's block pasted back over the effect filled with one level, from the system
// clipboard's text.
void BM_PasteBlockAll(benchmark::State& st) {
    Bench b;
    b.selectAll();
    b.editor.copyBlock();
    b.editor.paletteFill(7);
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        b.editor.paletteFill(7);
        b.editor.grid()->setCol(1);
        b.editor.grid()->setRow(1);
        st.ResumeTiming();
        b.editor.pasteBlock();
        b.paint();
    }
}
BENCHMARK(BM_PasteBlockAll)->Unit(benchmark::kMillisecond);

// Half the longest effect copied and put in before its first frame: 32000 frames again.
void BM_InsertCopiedFramesAll(benchmark::State& st) {
    Bench b;
    constexpr int Half = Effect::MaxFrames / 2;
    b.editor.grid()->setSelection(1, 1, 16, Half);
    b.editor.copyFrames();
    b.editor.document().deleteToEnd(Half);
    for (auto _ : st) {
        st.PauseTiming();
        if (b.editor.document().effect().FrameCount() != Half) {
            b.undoLast();
        }
        b.editor.grid()->setSelection(1, 1, 1, 1);
        st.ResumeTiming();
        b.editor.insertCopiedFrames();
        b.paint();
    }
    if (b.editor.document().effect().FrameCount() != Effect::MaxFrames) {
        st.SkipWithError("the frames did not go in");
    }
}
BENCHMARK(BM_InsertCopiedFramesAll)->Unit(benchmark::kMillisecond);

// A twinkle laid over the longest effect by each blend.
void BM_BlendAll(benchmark::State& st) {
    PatternParams p;
    p.kind = patternKindOf<TwinklePattern>;
    p.blend = static_cast<Blend>(st.range(0));
    patternOverAll(st, p);
    st.SetLabel(blendWord(p.blend).toStdString());
}
BENCHMARK(BM_BlendAll)->DenseRange(0, BlendCount - 1)->Unit(benchmark::kMillisecond);

// The first half of the longest effect squeezed by one frame: every frame after it moves.
void BM_StretchBlockOfTheLongest(benchmark::State& st) {
    Bench b;
    constexpr int Half = Effect::MaxFrames / 2;
    for (auto _ : st) {
        st.PauseTiming();
        b.undoLast();
        st.ResumeTiming();
        if (!b.editor.document().changeLength(1, Half, Half - 1)) {
            st.SkipWithError("the block was not stretched");
        }
        b.paint();
    }
}
BENCHMARK(BM_StretchBlockOfTheLongest)->Unit(benchmark::kMillisecond);

// Heap taken by the editor for the longest effect, over the same editor holding none.
void BM_MemoryOfTheLongestEffect(benchmark::State& st) {
    QTemporaryDir dir;
    const QString path = writeLongest(dir);
    for (auto _ : st) {
        MainModule state;
        OpenPrompts prompts;
        NoScene scene;
        EffEditor editor(state, prompts, [&]() -> SceneTarget& { return scene; });
        editor.show();
        editor.grid()->viewport()->grab();
        const size_t empty = mallinfo2().uordblks;
        prompts.path = path;
        editor.openEffect();
        editor.grid()->viewport()->grab();
        st.counters["extra_MB"] = double(mallinfo2().uordblks - empty) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOfTheLongestEffect)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Builds and shows an editor for each test, with prompts answered from queues and scene output
 * sent to a recording object. The helpers work it as a user would: finding controls by object
 * name, pressing the mouse on a cell or opening a file. Cell positions come from the grid's own
 * geometry, so they follow its layout.
 */
#pragma once

#include "CellGrid.h"
#include "EffEditor.h"
#include "EffectBytes.h"
#include "FakePrompts.h"
#include "MainModule.h"
#include "RecordingScene.h"
#include "TempDir.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// An effects editor over a fresh shared state and scripted prompts.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        editor = new EffEditor(state, prompts, [this]() -> SceneTarget& { return scene; });
        editor->show();
    }
    // Runs before the members go, so the editor still has its state, prompts and scene. If it has
    // already been deleted, the QPointer is null and delete does nothing.
    ~EditorTest() override { delete editor.data(); }

    template <typename W = QPushButton> W* control(const char* name) const {
        W* w = editor->findChild<W*>(QLatin1String(name));
        // Records a failure but lets the null pointer through to the caller.
        EXPECT_TRUE(w) << name;
        return w;
    }
    QAction* action(const char* name) const { return control<QAction>(name); }
    CellGrid* grid() const { return editor->grid(); }
    const Effect& effect() const { return editor->effect(); }

    QPoint cell(int channel, int frame) const {
        return grid()->geometryOfCells().cellRect(channel, frame).center();
    }
    void press(int channel, int frame, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(grid()->viewport(), button, {}, cell(channel, frame));
        QTest::mouseRelease(grid()->viewport(), button, {}, cell(channel, frame));
    }
    // The background of a cell, away from its text and its frame.
    QColor colorAt(int channel, int frame) const {
        const QRect r = grid()->geometryOfCells().cellRect(channel, frame);
        return cellImage(channel, frame).pixelColor(2, r.height() - 3);
    }
    QImage cellImage(int channel, int frame) const {
        const QRect r = grid()->geometryOfCells().cellRect(channel, frame);
        return grid()->viewport()->grab(r).toImage();
    }
    // Opens an effect file written from `bytes`, answering the open dialog.
    void open(const QByteArray& bytes, const QString& name = QStringLiteral("e.eff")) {
        // The answer has to be queued before openEffect() asks; entries left from earlier would be
        // taken first.
        prompts.files.push_back(dir.write(name, bytes));
        editor->openEffect();
    }
    void select(int channel, int frame, int channelSel, int frameSel) {
        grid()->setSelection(channel, frame, channelSel, frameSel);
    }

    MainModule state;
    FakePrompts prompts;
    RecordingScene scene;
    TempDir dir;
    QPointer<EffEditor> editor;
};

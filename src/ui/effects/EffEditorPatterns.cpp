// The editor's patterns and transforms: the dialogs that ask for their parameters, and the
// block they work on. The rules themselves are the effect model's.
#include "EffEditor.h"

#include "BusyGuard.h"
#include "PatternDialog.h"
#include "PatternSettings.h"
#include "Patterns.h"
#include "ProgramSettings.h"
#include "TransformAmount.h"
#include "Transforms.h"

#include <QMenu>
#include <QPushButton>

// Needs the controls built first, with mnuTransforms filled in the order of Transform, because the
// index k is cast straight to the transform. Each lambda keeps its own copy of k, as the loop is
// long over when an item is triggered.
void EffEditor::connectPatternTools() {
    connect(m_ui.cmdPattern, &QPushButton::clicked, this, &EffEditor::showPatternDialog);
    connect(m_ui.mnuPattern, &QAction::triggered, this, &EffEditor::showPatternDialog);
    for (int k = 0; k < TransformCount; ++k) {
        connect(m_ui.mnuTransforms[static_cast<size_t>(k)], &QAction::triggered, this,
                [this, k] { transformSelection(static_cast<Transform>(k)); });
    }
    connect(m_ui.mnuLength, &QAction::triggered, this, &EffEditor::showLengthDialog);
}

namespace {

// A dialog asked about the effect as it was when it opened: another effect, another length or
// the lock make its answer meaningless, so it goes away.
void closeOnChange(QDialog* dialog, EffectDocument& doc) {
    QObject::connect(&doc, &EffectDocument::loaded, dialog, &QDialog::reject);
    QObject::connect(&doc, &EffectDocument::framesChanged, dialog, &QDialog::reject);
    QObject::connect(&doc, &EffectDocument::lockChanged, dialog, &QDialog::reject);
    // open() returns at once and leaves the dialog up, so the caller's locals are gone by the time
    // an answer comes; the callbacks have to hold copies.
    dialog->open();
}

} // namespace

void EffEditor::updatePatternAvailability(bool editable) {
    // An effect of no frames has no cell for a pattern or a transform to work on.
    const bool frames = editable && m_doc.effect().FrameCount() > 0;
    m_ui.cmdPattern->setEnabled(frames);
    m_ui.mnuPattern->setEnabled(frames);
    m_ui.mnuTransform->setEnabled(frames);
    // The percentage would make values an on/off lamp cannot show.
    m_ui.mnuTransforms[static_cast<size_t>(Transform::Brightness)]->setEnabled(frames &&
                                                                               m_doc.graded());
}

void EffEditor::showPatternDialog() {
    if (!m_doc.hasEffect() || m_doc.EditLocked() || m_doc.effect().FrameCount() == 0) {
        return;
    }
    const FrameBlock block = toolBlock(m_doc.effect(), selection());
    const PatternParams last = readPatternParams(*openProgramSettings());
    auto* dialog = new PatternDialog(
        m_doc.effect(), block, last,
        [this, block](const PatternParams& p) {
            BusyGuard busy;
            if (m_doc.applyPattern(block, p)) {
                writePatternParams(*openProgramSettings(), p);
            }
        },
        this);
    KindLooks looks = readKindLooks(*openProgramSettings());
    looks[static_cast<size_t>(last.kind)] = {last.level, last.up};
    dialog->setLooks(looks);
    connect(dialog, &QDialog::accepted, dialog,
            [dialog] { writeKindLooks(*openProgramSettings(), dialog->looks()); });
    closeOnChange(dialog, m_doc);
}

void EffEditor::transformSelection(Transform t) {
    if (!m_doc.hasEffect() || m_doc.EditLocked() || m_doc.effect().FrameCount() == 0) {
        return;
    }
    const FrameBlock block = toolBlock(m_doc.effect(), selection());
    const auto apply = [this, block, t](int amount) {
        BusyGuard busy;
        m_doc.transform(block, t, amount);
    };
    if (t == Transform::Brightness) {
        closeOnChange(new TransformAmount(transformName(t), QStringLiteral("Яркость, %:"), 0, 400,
                                          100, apply, this),
                      m_doc);
    } else if (t == Transform::Cascade) {
        closeOnChange(new TransformAmount(transformName(t), QStringLiteral("Задержка, кадров:"), 1,
                                          1000, 1, apply, this),
                      m_doc);
    } else {
        apply(0);
    }
}

void EffEditor::showLengthDialog() {
    if (!m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    const Effect& e = m_doc.effect();
    const FrameBlock block = toolBlock(e, selection());
    // One cell selected stands for the whole effect; a block for its frames only.
    const bool whole = block == FrameBlock{1, e.ChannelCount(), 1, e.FrameCount()};
    const int first = whole ? 1 : block.firstFrame;
    const int last = whole ? e.FrameCount() : block.lastFrame;
    const int length = std::max(0, last - first + 1);
    const auto apply = [this, whole, first, last](int frames) {
        BusyGuard busy;
        const bool done =
            whole ? m_doc.changeLength(frames) : m_doc.changeLength(first, last, frames);
        if (done) {
            const int channels = m_doc.effect().ChannelCount();
            grid()->setSelection(1, first, channels, first + frames - 1);
        }
    };
    closeOnChange(new TransformAmount(QStringLiteral("Изменить длину"),
                                      whole ? QStringLiteral("Число кадров:")
                                            : QStringLiteral("Число кадров выделения:"),
                                      1, Effect::MaxFrames - (e.FrameCount() - length),
                                      std::max(1, length), apply, this),
                  m_doc);
}

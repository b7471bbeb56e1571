// The editor's patterns and transforms: the dialogs that ask for their parameters, and the
// block they work on. The rules themselves are the effect model's.
#include "EffEditor.h"

#include "BusyGuard.h"
#include "PatternDialog.h"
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
    m_ui.cmdPattern->setEnabled(editable);
    m_ui.mnuPattern->setEnabled(editable);
    // Disabling the submenu takes «Изменить длину…» with it, as that item sits inside.
    m_ui.mnuTransform->setEnabled(editable);
    // The percentage would make values an on/off lamp cannot show.
    m_ui.mnuTransforms[static_cast<size_t>(Transform::Brightness)]->setEnabled(editable &&
                                                                               m_doc.graded());
}

void EffEditor::showPatternDialog() {
    if (!m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    // The block is settled here and copied into the callback, so a later change of selection does
    // not move the target.
    const FrameBlock block = toolBlock(m_doc.effect(), selection());
    const PatternParams last = readPatternParams(*openProgramSettings());
    auto* dialog = new PatternDialog(
        m_doc.effect(), block, last,
        [this, block](const PatternParams& p) {
            BusyGuard busy;
            // The parameters are stored for the next dialog when applyPattern reports success;
            // otherwise the earlier ones stay.
            if (m_doc.applyPattern(block, p)) {
                writePatternParams(*openProgramSettings(), p);
            }
        },
        this);
    closeOnChange(dialog, m_doc);
}

void EffEditor::transformSelection(Transform t) {
    if (!m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    const FrameBlock block = toolBlock(m_doc.effect(), selection());
    // Shared by the three branches below: two hand it to a dialog that supplies the number, the
    // last runs it at once.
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
        // There is nothing to ask, so 0 fills the amount's place. A new transform that takes a
        // number needs a branch above, or it would run with 0 straight away.
        apply(0);
    }
}

void EffEditor::showLengthDialog() {
    if (!m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    const auto apply = [this](int frames) {
        BusyGuard busy;
        m_doc.changeLength(frames);
    };
    // The starting value is held at 1 or more to stay in range: an effect of 0 frames offers 1,
    // one of 250 offers 250.
    closeOnChange(new TransformAmount(QStringLiteral("Изменить длину"),
                                      QStringLiteral("Число кадров:"), 1, Effect::MaxFrames,
                                      std::max<int>(1, m_doc.effect().FrameCount()), apply, this),
                  m_doc);
}

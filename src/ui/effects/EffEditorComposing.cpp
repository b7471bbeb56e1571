// The editor's composing tools: the block clipboard, frames put in anywhere, the palette's
// blend, the zoom of the frame columns, going to a frame and playing the selection. The rules are
// the effect model's; this is where the window reaches them.
#include "EffEditor.h"

#include "BusyGuard.h"
#include "PreviewPanel.h"
#include "Prompts.h"
#include "TransformAmount.h"
#include "Twips.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <array>

namespace {
constexpr int FrameWidth = 400; // twips, the design width of a frame column
// The widths of a frame column against the design width, from the widest zoom step to the
// narrowest: at the last, some 600 frames fit a screen.
constexpr std::array<double, 10> Zooms = {2.0, 1.5, 1.0, 0.75, 0.5, 0.35, 0.25, 0.17, 0.1, 0.075};
constexpr int DesignZoom = 2;
} // namespace

void EffEditor::connectComposingTools() {
    const EffEditorUi& u = m_ui;
    connect(u.mnuCopyBlock, &QAction::triggered, this, &EffEditor::copyBlock);
    connect(u.mnuCutBlock, &QAction::triggered, this, &EffEditor::cutBlock);
    connect(u.mnuPasteBlock, &QAction::triggered, this, &EffEditor::pasteBlock);
    connect(u.mnuInsertCopied, &QAction::triggered, this, &EffEditor::insertCopiedFrames);
    connect(u.mnuInsertDark, &QAction::triggered, this, &EffEditor::showInsertDarkFrames);
    for (int k = 0; k < BlendCount; ++k) {
        connect(u.mnuBlends[static_cast<size_t>(k)], &QAction::triggered, this,
                [this, k] { setPaletteBlend(Blend(k)); });
    }
    connect(u.mnuZoomIn, &QAction::triggered, this, [this] { zoom(1); });
    connect(u.mnuZoomOut, &QAction::triggered, this, [this] { zoom(-1); });
    connect(u.mnuGoToFrame, &QAction::triggered, this, &EffEditor::showGoToFrame);
    connect(u.mnuPlaySelection, &QAction::triggered, this, &EffEditor::playSelection);
    connect(grid(), &CellGrid::zoomWanted, this, &EffEditor::zoom);
    connect(grid(), &CellGrid::doubleClicked, this, [this](int row, int col) {
        if (row == 0 && col >= 1) {
            playFrom(col);
        }
    });
}

void EffEditor::updateComposingAvailability(bool editable) {
    const bool open = m_doc.hasEffect();
    const bool frames = open && m_doc.effect().FrameCount() > 0;
    m_ui.mnuCopyBlock->setEnabled(frames);
    for (QAction* a : {m_ui.mnuCutBlock, m_ui.mnuPasteBlock}) {
        a->setEnabled(editable && frames);
    }
    for (QAction* a : {m_ui.mnuInsertCopied, m_ui.mnuInsertDark}) {
        a->setEnabled(editable);
    }
    m_ui.mnuGoToFrame->setEnabled(frames);
    m_ui.mnuPlaySelection->setEnabled(frames);
}

void EffEditor::copyBlock() {
    const FrameBlock block = selection();
    if (block.empty()) {
        return;
    }
    m_block = CellBlock::copy(m_doc.effect(), block);
    QGuiApplication::clipboard()->setText(m_block.text());
}

void EffEditor::cutBlock() {
    const FrameBlock block = selection();
    if (block.empty() || !m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    BusyGuard busy;
    copyBlock();
    m_doc.cutBlock(block);
}

void EffEditor::pasteBlock() {
    if (!m_doc.hasEffect() || m_doc.EditLocked() || m_doc.effect().FrameCount() == 0) {
        return;
    }
    BusyGuard busy;
    // The system clipboard holds the last block copied anywhere: ours as we wrote it, or text
    // from another program.
    const QString text = QGuiApplication::clipboard()->text();
    if (m_block.empty() || text != m_block.text()) {
        QString error;
        std::optional<CellBlock> read = CellBlock::fromText(text, &error);
        if (!read) {
            m_prompts.error(error);
            return;
        }
        m_block = std::move(*read);
    }
    const FrameBlock at = m_doc.pasteBlock(m_block, grid()->Row(), grid()->Col());
    if (!at.empty()) {
        grid()->setSelection(at.firstChannel, at.firstFrame, at.lastChannel, at.lastFrame);
    }
}

void EffEditor::insertCopiedFrames() {
    if (!m_clip.ClipFilled || !m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    BusyGuard busy;
    const int first = std::max(1, grid()->Col());
    QString error;
    if (!m_doc.insertCopiedFrames(m_clip, first, &error)) {
        if (!error.isEmpty()) {
            m_prompts.error(error);
        }
        return;
    }
    const int last = first + m_clip.CopyLast - m_clip.CopyFirst;
    grid()->setSelection(1, first, m_doc.effect().ChannelCount(), last);
}

void EffEditor::showInsertDarkFrames() {
    if (!m_doc.hasEffect() || m_doc.EditLocked()) {
        return;
    }
    auto* dialog = new TransformAmount(
        QStringLiteral("Вставить пустые кадры"), QStringLiteral("Число кадров:"), 1,
        Effect::MaxFrames, 10, [this](int count) { insertDarkFrames(count); }, this);
    dialog->open();
}

void EffEditor::insertDarkFrames(int count) {
    BusyGuard busy;
    const int first = std::max(1, grid()->Col());
    QString error;
    if (!m_doc.insertDarkFrames(count, first, &error)) {
        if (!error.isEmpty()) {
            m_prompts.error(error);
        }
        return;
    }
    grid()->setSelection(1, first, m_doc.effect().ChannelCount(), first + count - 1);
}

void EffEditor::setPaletteBlend(Blend blend) {
    m_paletteBlend = blend;
    m_ui.mnuBlends[static_cast<size_t>(blend)]->setChecked(true);
}

int EffEditor::frameWidth() const {
    const double z = Zooms[static_cast<size_t>(DesignZoom + m_zoom)];
    return std::max(2, static_cast<int>(twips(FrameWidth) * z + 0.5));
}

void EffEditor::zoom(int steps) {
    // A step in is a wider column: the table runs from the widest down.
    const int index =
        std::clamp(m_zoom - steps, -DesignZoom, static_cast<int>(Zooms.size()) - 1 - DesignZoom);
    if (index == m_zoom) {
        return;
    }
    m_zoom = index;
    CellGrid* g = grid();
    const int left = g->LeftCol();
    g->setColWidthsFrom(1, frameWidth());
    fitFrameNumbers();
    g->setLeftCol(left);
    g->updateAll();
    m_ui.mnuZoomIn->setEnabled(m_zoom > -DesignZoom);
    m_ui.mnuZoomOut->setEnabled(m_zoom < static_cast<int>(Zooms.size()) - 1 - DesignZoom);
}

void EffEditor::fitFrameNumbers() {
    m_cells.fitFrameNumbers(grid()->font(), twips(FrameWidth), frameWidth());
}

void EffEditor::showGoToFrame() {
    const int count = m_doc.effect().FrameCount();
    if (!m_doc.hasEffect() || count == 0) {
        return;
    }
    auto* dialog = new TransformAmount(
        QStringLiteral("Перейти к кадру"), QStringLiteral("Кадр:"), 1, count,
        std::clamp(grid()->Col(), 1, count), [this](int frame) { goToFrame(frame); }, this);
    dialog->open();
}

void EffEditor::goToFrame(int frame) {
    if (frame < 1 || frame > m_doc.effect().FrameCount()) {
        return;
    }
    const int row = std::max(1, grid()->Row());
    grid()->setSelection(row, frame, row, frame);
    grid()->setLeftCol(frame);
}

void EffEditor::playSelection() {
    const FrameBlock block = selection();
    if (block.empty()) {
        return;
    }
    m_panel->playFrames(block.firstFrame, block.lastFrame);
}

void EffEditor::playFrom(int frame) {
    if (frame >= 1 && frame <= m_doc.effect().FrameCount()) {
        m_panel->playFrames(frame, m_doc.effect().FrameCount());
    }
}

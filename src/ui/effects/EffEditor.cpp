#include "EffEditor.h"

#include "IndicatorBox.h"

#include "AddFrames.h"
#include "Artwork.h"
#include "BusyGuard.h"
#include "CellGrid.h"
#include "DocumentFileFlow.h"
#include "EffectInfo.h"
#include "EffectMaster.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "PaletteBox.h"
#include "PreviewPanel.h"
#include "Prompts.h"
#include "RecentMenu.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace {
const QString Filter = QStringLiteral("Эффекты *.eff|*.eff");
const QString RecentKind = QStringLiteral("effects");
constexpr int FrameWidth = 400;   // twips
constexpr int ChannelWidth = 250; // twips, the channel number column
constexpr int HeaderHeight = 200; // twips, the frame number row
constexpr int RowHeight = 240;    // twips
constexpr int BoxMargin = 255;    // twips between the grid's right edge and the window's
} // namespace

EffEditor::EffEditor(MainModule& state, Prompts& prompts, SceneProvider scene, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_state(state), m_prompts(prompts), m_scene(std::move(scene)),
      m_cells(m_doc.effect(), state.ChannelNames) {
    setObjectName(QStringLiteral("EffEditor"));
    setWindowTitle(Title);
    // Closing ends this editor; the next showing builds a new one in its design state.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui.build(this);
    for (QLabel* box : m_ui.preview.Picture2) {
        static_cast<IndicatorBox*>(box)->setChannelNames(&m_state.ChannelNames);
    }
    if (std::optional<QIcon> lock =
            Artwork::loadPicture(m_state.AppFolder, Artwork::RunTimePicture::LockOpen)) {
        m_ui.Command14->setIcon(*lock);
    }

    CellGrid* g = grid();
    CellGrid::Colors colors;
    colors.text = bgrColor(0x00C000C0);
    colors.selectionText = bgrColor(0x0000FF00);
    // The system highlight as a tint over each cell's own grey: a selection shows what it holds.
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(110);
    colors.selectionTint = tint;
    colors.lines = bgrColor(0x808080);
    colors.empty = bgrColor(0x808080);
    g->setColors(colors);
    g->setRowHeightsFrom(0, twips(RowHeight));
    g->setColWidthsFrom(0, twips(FrameWidth));
    g->setRows(17);
    g->setCols(2);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRowHeight(0, twips(HeaderHeight));
    g->setSource(&m_cells);
    channelNamesChanged();
    m_panel = new PreviewPanel(m_ui.preview, *g, m_doc.effect(), m_state, m_scene, this);
    connect(m_panel, &PreviewPanel::sceneWanted, this, &EffEditor::sceneWanted);

    connect(&m_doc, &EffectDocument::cellsChanged, this, &EffEditor::repaintBlock);
    connect(&m_doc, &EffectDocument::framesChanged, this, &EffEditor::onFramesChanged);
    connect(&m_doc, &EffectDocument::framesStretched, this, [this](int first, int last) {
        // An undo or redo shows the frames that took the other length, not the count's change.
        if (m_doc.isStepping()) {
            showStepped({1, m_doc.effect().ChannelCount(), first, last});
        }
    });
    connect(&m_doc, &EffectDocument::loaded, this, &EffEditor::onLoaded);
    connect(&m_doc, &EffectDocument::saved, this, &EffEditor::showCaption);
    connect(&m_doc, &EffectDocument::lockChanged, this, &EffEditor::showLock);
    connect(&m_doc, &EffectDocument::stepsChanged, this, &EffEditor::showUndoRedo);
    connect(&m_doc, &EffectDocument::cleanChanged, this, &EffEditor::showCaption);
    connect(m_ui.mnuUndo, &QAction::triggered, &m_doc, &EffectDocument::undo);
    connect(m_ui.mnuRedo, &QAction::triggered, &m_doc, &EffectDocument::redo);
    connect(m_ui.mnuHistory, &QAction::triggered, this, &EffEditor::historyWanted);
    showUndoRedo();
    connectControls();
    updateAvailability();
    setMinimumSize(twipsSize(8640, 7455));
    resize(twipsSize(8640, 7455));
}

void EffEditor::connectControls() {
    EffEditorUi& u = m_ui;
    const auto both = [this](QPushButton* button, QAction* action, void (EffEditor::*op)()) {
        if (button) {
            connect(button, &QPushButton::clicked, this, op);
        }
        if (action) {
            connect(action, &QAction::triggered, this, op);
        }
    };
    both(u.Command5, u.mnuNew, &EffEditor::showWizard);
    both(u.Command1, u.mnuOpen, &EffEditor::openEffect);
    connect(u.Command2, &QPushButton::clicked, this, &EffEditor::saveEffect);
    connect(u.mnuSave, &QAction::triggered, this, &EffEditor::saveEffect);
    both(u.Command3, u.mnuCopy, &EffEditor::copyFrames);
    both(u.Command4, u.mnuPaste, &EffEditor::pasteFrames);
    both(u.Command6, u.mnuDelete, &EffEditor::deleteSelected);
    both(u.Command7, u.mnuDeleteToEnd, &EffEditor::deleteToEnd);
    both(u.Command8, u.mnuOn, &EffEditor::switchOn);
    both(u.Command9, u.mnuOff, &EffEditor::switchOff);
    both(u.Command10, u.mnuFadeIn, &EffEditor::fadeIn);
    both(u.Command11, u.mnuFadeOut, &EffEditor::fadeOut);
    both(nullptr, u.mnuAddFrames, &EffEditor::showAddFrames);
    both(nullptr, u.mnuShowValues, &EffEditor::toggleShowValues);
    both(nullptr, u.mnuShowParameters, &EffEditor::showParameters);
    connect(u.mnuExit, &QAction::triggered, this, &QWidget::close);
    addRecentFiles(u.mnuFile, u.mnuExit, RecentKind, m_prompts, [this](const QString& path) {
        if (settleChanges()) {
            openEffectFile(path);
        }
    });
    connect(u.Command14, &QPushButton::clicked, this, [this] { setLocked(!m_doc.EditLocked()); });
    connect(u.Check2, &QPushButton::toggled, this, &EffEditor::setSelectMode);
    for (int k = 0; k < 16; ++k) {
        connect(u.Picture1[k], &PaletteBox::clicked, this, [this, k] { paletteFill(k); });
    }
    grid()->setRangeSelection(true);
    connect(grid(), &CellGrid::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col) {
                // Shift+press spans the selection; it draws nothing.
                if (!(modifiers & Qt::ShiftModifier)) {
                    onGridPress(button, row, col);
                }
            });
    connect(grid(), &CellGrid::selectionChanged, this, [this] {
        m_ui.Label7->setText(QString::number(std::abs(grid()->Col() - grid()->ColSel()) + 1));
    });
    connectPatternTools();
    connectComposingTools();
}

void EffEditor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int inner = m_ui.client->width();
    // Without a width there is nothing to lay out against, and taking off the margin would give
    // the grid a negative width.
    if (inner == 0) {
        return;
    }
    const int margin = twips(BoxMargin);
    QRect g = grid()->geometry();
    // The grid gives up a strip of BoxMargin at the right, and the indicator boxes move to where
    // that strip begins. Only their x changes, so each box keeps its height in the window.
    g.setWidth(inner - margin);
    grid()->setGeometry(g);
    for (QLabel* box : m_ui.preview.Picture2) {
        box->move(inner - margin, box->y());
    }
}

void EffEditor::layoutGrid() {
    BusyGuard busy;
    const Effect& e = m_doc.effect();
    CellGrid* g = grid();
    g->setRows(e.ChannelCount() + 1);
    g->setCols(e.FrameCount() + 1);
    g->setColWidthsFrom(0, frameWidth());
    g->setRowHeight(0, twips(HeaderHeight));
    g->setColWidth(0, m_cells.channelColumnWidth(g->font(), twips(ChannelWidth)));
    g->setLeftCol(1);
    m_cells.repaintAll();
    fitFrameNumbers();
    endOn({1, e.ChannelCount(), 1, e.FrameCount()});
    g->updateAll();
}

void EffEditor::channelNamesChanged() {
    CellGrid* g = grid();
    g->setColWidth(0, m_cells.channelColumnWidth(g->font(), twips(ChannelWidth)));
    g->updateAll();
}

void EffEditor::repaintBlock(const FrameBlock& b) {
    if (b.empty()) {
        return;
    }
    m_cells.repaint(b.firstChannel, b.firstFrame, b.lastChannel, b.lastFrame);
    grid()->updateCells(b.firstChannel, b.firstFrame, b.lastChannel, b.lastFrame);
    // Only while the document is stepping does the changed block become the selection. After an
    // ordinary edit the selection stays, so the next tool can work on the same cells.
    if (m_doc.isStepping()) {
        showStepped(b);
    }
}

void EffEditor::showStepped(const FrameBlock& b) {
    CellGrid* g = grid();
    // The far corner first, so that the block's start is the part kept in sight when the whole
    // does not fit.
    g->scrollToShow(b.lastChannel, b.lastFrame);
    g->scrollToShow(b.firstChannel, b.firstFrame);
    g->setSelection(b.firstChannel, b.firstFrame, b.lastChannel, b.lastFrame);
}

void EffEditor::endOn(const FrameBlock& b) {
    // The selection shrinks to the block's last cell, which also becomes the current one. An empty
    // block, as from an effect without frames, leaves the selection alone.
    if (!b.empty()) {
        grid()->setSelection(b.lastChannel, b.lastFrame, b.lastChannel, b.lastFrame);
    }
}

void EffEditor::onFramesChanged(int before, int after, int firstMoved) {
    const int channels = m_doc.effect().ChannelCount();
    grid()->setCols(after + 1);
    fitFrameNumbers();
    if (firstMoved <= after) {
        m_cells.repaint(1, firstMoved, channels, after);
    }
    grid()->updateAll();
    setProgressMaximum();
    if (m_doc.isStepping() && after > 0) {
        // Frames that came back are shown whole; where frames went, the one that took their place.
        const int first = std::min(firstMoved, after);
        const int last = after > before ? std::min(after, first + after - before - 1) : first;
        showStepped({1, channels, first, last});
    }
}

void EffEditor::onLoaded() {
    layoutGrid();
    updateAvailability();
    setProgressMaximum();
    showCaption();
}

void EffEditor::showCaption() {
    // A new effect belongs to no file, whatever was open before it: a caption naming that file
    // would have the user believe the first save writes there.
    QString caption = Title;
    if (m_doc.hasEffect()) {
        caption += QLatin1Char(' ') +
                   (m_doc.fileName().isEmpty() ? QStringLiteral("без имени") : m_doc.fileName());
    }
    // Unsaved changes are marked as desktops mark them, with an asterisk after the name.
    if (m_doc.isModified()) {
        caption += QLatin1Char('*');
    }
    setWindowTitle(caption);
}

void EffEditor::showUndoRedo() {
    // A locked effect takes neither undo nor redo, though the items still name their step. This is
    // why showLock has to call this method as well.
    const bool open = !m_doc.EditLocked();
    const auto show = [open](QAction* action, const QString& verb, bool can, const QString& step) {
        action->setEnabled(open && can);
        action->setText(can ? verb + QStringLiteral(": ") + step : verb);
    };
    show(m_ui.mnuUndo, QStringLiteral("Отменить"), m_doc.canUndo(), m_doc.undoText());
    show(m_ui.mnuRedo, QStringLiteral("Повторить"), m_doc.canRedo(), m_doc.redoText());
}

FrameBlock EffEditor::selection() const {
    const CellGrid* g = grid();
    return shownBlock(m_doc.effect(), g->Row(), g->Col(), g->RowSel(), g->ColSel());
}

void EffEditor::updateAvailability() {
    const bool open = m_doc.hasEffect();
    const bool graded = m_doc.graded();
    const bool editable = open && !m_doc.EditLocked();
    for (PaletteBox* box : m_ui.Picture1) {
        box->setEnabled(graded);
    }
    for (QLabel* digit : m_ui.Label5) {
        digit->setEnabled(graded);
    }
    // The menu items follow their buttons: a locked effect is not changed from the keyboard
    // either, and an on/off effect is not faded into values its devices cannot show.
    for (QPushButton* b :
         {m_ui.Command4, m_ui.Command6, m_ui.Command7, m_ui.Command8, m_ui.Command9}) {
        b->setEnabled(editable);
    }
    for (QAction* a :
         {m_ui.mnuPaste, m_ui.mnuDelete, m_ui.mnuDeleteToEnd, m_ui.mnuOn, m_ui.mnuOff}) {
        a->setEnabled(editable);
    }
    const bool fades = graded && editable;
    m_ui.Command10->setEnabled(fades);
    m_ui.Command11->setEnabled(fades);
    m_ui.mnuFadeIn->setEnabled(fades);
    m_ui.mnuFadeOut->setEnabled(fades);
    // Copying, saving and adding frames need an effect, not an unlocked one.
    m_ui.Command2->setEnabled(open);
    m_ui.mnuSave->setEnabled(open);
    m_ui.Command3->setEnabled(open);
    m_ui.mnuCopy->setEnabled(open);
    m_ui.mnuAddFrames->setEnabled(open);
    updatePatternAvailability(editable);
    updateComposingAvailability(editable);
}

void EffEditor::setProgressMaximum() {
    // Has to follow the frame count, so both onLoaded and onFramesChanged call it.
    m_ui.preview.ProgressBar1->setMaximum(m_doc.effect().FrameCount());
}

void EffEditor::NewEffect(uint8_t EffType, int16_t FramesNum) {
    BusyGuard busy;
    m_doc.newEffect(EffType, FramesNum);
}

void EffEditor::AddNewFrames(int16_t NewFrames) {
    BusyGuard busy;
    // Taken before the edit, because afterwards the document gives only the new count.
    const int old = m_doc.effect().FrameCount();
    QString error;
    if (!m_doc.addFrames(NewFrames, &error)) {
        // A refusal without a text has nothing to tell the user and ends quietly.
        if (!error.isEmpty()) {
            m_prompts.error(error);
        }
        return;
    }
    const Effect& e = m_doc.effect();
    // Adding 10 frames to 20 gives the block 21 to 30, so the last channel of frame 30 becomes
    // current.
    endOn({1, e.ChannelCount(), old + 1, e.FrameCount()});
}

void EffEditor::openEffect() {
    if (!settleChanges()) {
        return;
    }
    const QString path = m_prompts.openFile(Filter, m_doc.fileName());
    if (!path.isEmpty()) {
        openEffectFile(path);
    }
}

bool EffEditor::openEffectFile(const QString& path) {
    BusyGuard busy;
    QString notice;
    if (!DocumentFileFlow(m_prompts, Filter, RecentKind)
             .open(path, [&](const QString& file, QString* error) {
                 return m_doc.open(file, error, &notice);
             })) {
        return false;
    }
    if (!notice.isEmpty()) {
        m_prompts.message(notice, QStringLiteral("Предупреждение"), Prompts::Icon::Warning);
    }
    return true;
}

bool EffEditor::saveEffect() {
    return m_doc.hasEffect() &&
           DocumentFileFlow(m_prompts, Filter, RecentKind)
               .save(m_doc.fileName(), [this](const QString& path, QString* error) {
                   return m_doc.save(path, error);
               });
}

bool EffEditor::settleChanges() {
    // True means the caller may go on and drop the effect. With no unsaved changes the prompt is
    // never reached.
    return !m_doc.isModified() ||
           m_prompts.settleChanges(QStringLiteral("Сохранить изменения эффекта?"), Title,
                                   [this] { return saveEffect(); });
}

void EffEditor::closeEvent(QCloseEvent* event) {
    // Once AppClosing is set the window closes without a question of its own. Otherwise an ignored
    // event keeps the window open with its changes.
    if (!m_state.AppClosing && !settleChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void EffEditor::showWizard() {
    if (!settleChanges()) {
        return;
    }
    if (!m_master) {
        m_master = new EffectMaster(
            m_state, m_prompts, [this](uint8_t type, int16_t frames) { NewEffect(type, frames); },
            this);
    }
    m_master->start(m_music ? m_music->beatTiming() : BeatTiming{});
}

void EffEditor::showAddFrames() {
    if (!m_doc.hasEffect()) {
        return;
    }
    if (!m_addFrames) {
        m_addFrames =
            new AddFrames([this](int16_t frames) { AddNewFrames(frames); }, m_prompts, this);
    }
    const BeatTiming beats = m_music ? m_music->beatTiming() : BeatTiming{};
    m_addFrames->setBeatInterval(beats.intervalMs, beats.beatsPerBar);
    m_addFrames->show();
    m_addFrames->raise();
}

// The tools that write a selection leave it as it was, so the next tool acts on the same block.
void EffEditor::applyToSelection(bool (EffectDocument::*edit)(const FrameBlock&)) {
    // The edit's result is not needed: the document announces the cells it changed, and
    // repaintBlock paints them.
    BusyGuard busy;
    (m_doc.*edit)(selection());
}

void EffEditor::switchOn() {
    applyToSelection(&EffectDocument::switchOn);
}

void EffEditor::switchOff() {
    applyToSelection(&EffectDocument::switchOff);
}

void EffEditor::fadeIn() {
    BusyGuard busy;
    // The flag picks the direction, true for in and false for out. This extra argument keeps fade
    // from going through applyToSelection.
    m_doc.fade(selection(), true);
}

void EffEditor::fadeOut() {
    BusyGuard busy;
    m_doc.fade(selection(), false);
}

void EffEditor::paletteFill(int brightness) {
    BusyGuard busy;
    if (brightness >= 0) {
        m_doc.paletteFill(selection(), static_cast<uint8_t>(brightness), m_paletteBlend);
    }
}

void EffEditor::copyFrames() {
    const FrameBlock block = selection();
    // Only the frame range is handed over, so which rows are selected makes no difference.
    m_clip.copy(m_doc.effect(), block.firstFrame, block.lastFrame);
}

void EffEditor::pasteFrames() {
    grid()->setFocus();
    BusyGuard busy;
    const int start = grid()->Col();
    const int end = m_doc.paste(m_clip, start);
    // paste returns the last frame it wrote, or 0 when it wrote none; the current cell then stays
    // where it is.
    if (end == 0) {
        return;
    }
    const int last = m_doc.effect().ChannelCount();
    // The frame after the block becomes current, so that pasting again lays the next copy on.
    const int next = end < m_doc.effect().FrameCount() ? end + 1 : end;
    // A paste that ends on frame 7 makes frame 8 current, or frame 7 again if the effect ends
    // there.
    grid()->setSelection(last, next, last, next);
}

void EffEditor::deleteSelected() {
    const FrameBlock block = selection();
    if (!m_doc.hasEffect() || m_doc.EditLocked() || block.lastFrame < block.firstFrame) {
        return;
    }
    // An effect keeps at least one frame, as the wizard makes it.
    if (block.firstFrame == 1 && block.lastFrame == m_doc.effect().FrameCount()) {
        m_prompts.error(QStringLiteral("Эффект должен содержать от 1 до 32000 кадров."));
        return;
    }
    if (!m_prompts.askYesNo(QStringLiteral("Будут удалены все выдеденные кадры"),
                            QStringLiteral("Предупреждение"))) {
        return;
    }
    BusyGuard busy;
    if (m_doc.deleteFrames(block.firstFrame, block.lastFrame)) {
        // The frames that moved left were painted again; the last of them is current.
        const Effect& e = m_doc.effect();
        endOn({1, e.ChannelCount(), block.firstFrame, e.FrameCount()});
    }
}

void EffEditor::deleteToEnd() {
    const int current = grid()->Col();
    // The question comes whatever the current frame, also when nothing lies after it.
    if (!m_doc.hasEffect() || m_doc.EditLocked() || m_doc.effect().FrameCount() == 0) {
        return;
    }
    if (!m_prompts.askYesNo(QStringLiteral("Будут удалены все кадры с текущей позиции до конца"),
                            QStringLiteral("Предупреждение"))) {
        return;
    }
    BusyGuard busy;
    m_doc.deleteToEnd(current);
}

void EffEditor::onGridPress(Qt::MouseButton button, int row, int col) {
    // In select mode a press only moves the grid's selection and must not change the effect.
    if (m_selectMode) {
        return;
    }
    // Only a press on a cell of the effect draws; the grid has made that cell current.
    if (!m_doc.press(row, col, button == Qt::LeftButton)) {
        return;
    }
    // The value is read back after the press, so 0 here means that the press left the cell off.
    // The mark has to come after press, because a repaint caused by the edit would paint over it.
    if (!m_doc.effect().IsController() && m_doc.effect().value(row, col) == 0) {
        m_cells.markBlack(row, col);
        grid()->updateCell(row, col);
    }
}

void EffEditor::setSelectMode(bool on) {
    m_selectMode = on;
    // The tooltip names what the next click will do, not the mode that is on.
    m_ui.Check2->setToolTip(on ? QStringLiteral("Включить рисование")
                               : QStringLiteral("Включить режим выделения"));
}

void EffEditor::setLocked(bool on) {
    m_doc.setLocked(on);
}

void EffEditor::showLock(bool locked) {
    const auto picture =
        locked ? Artwork::RunTimePicture::LockClosed : Artwork::RunTimePicture::LockOpen;
    // If the picture cannot be loaded the old icon stays, but the tools below still follow the
    // lock.
    if (std::optional<QIcon> icon = Artwork::loadPicture(m_state.AppFolder, picture)) {
        m_ui.Command14->setIcon(*icon);
    }
    updateAvailability();
    showUndoRedo();
}

void EffEditor::toggleShowValues() {
    m_cells.ShowValues = !m_cells.ShowValues;
    m_ui.mnuShowValues->setChecked(m_cells.ShowValues);
    // Only the texts change: a cell the mouse toggled black stays black.
    grid()->updateAll();
}

void EffEditor::showParameters() {
    // Before the first effect there is none to describe.
    const Effect& e = m_doc.effect();
    const bool open = m_doc.hasEffect();
    const QStringList lines =
        effectParameterLines(open ? e.ChannelCount() : 0, m_doc.graded(), e.FrameCount());
    m_prompts.message(lines.join(u'\n'), QStringLiteral("Параметры эффекта"),
                      Prompts::Icon::Information);
}

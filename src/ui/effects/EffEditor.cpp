#include "EffEditor.h"

#include "AddFrames.h"
#include "Artwork.h"
#include "BusyGuard.h"
#include "CellGrid.h"
#include "EffectInfo.h"
#include "EffectMaster.h"
#include "MainModule.h"
#include "PaletteBox.h"
#include "PreviewPanel.h"
#include "Prompts.h"
#include "Twips.h"

#include <QProgressBar>
#include <QPushButton>

#include <cstdlib>

namespace {
const QString Caption = QStringLiteral("Редактор Эффектов");
const QString Filter = QStringLiteral("Эффекты *.eff|*.eff");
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
      m_state(state), m_prompts(prompts), m_scene(std::move(scene)) {
    setObjectName(QStringLiteral("EffEditor"));
    setWindowTitle(Caption);
    // Closing ends this editor; the next showing builds a new one in its design state.
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui.build(this);
    if (std::optional<QIcon> lock =
            Artwork::loadPicture(m_state.AppFolder, Artwork::RunTimePicture::LockOpen)) {
        m_ui.Command14->setIcon(*lock);
    }

    CellGrid* g = grid();
    CellGrid::Colors colors;
    colors.text = bgrColor(0x00C000C0);
    colors.selectionText = bgrColor(0x0000FF00);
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
    g->setColWidth(0, twips(ChannelWidth));
    g->setSource(&m_cells);
    new PreviewPanel(m_ui.preview, *g, m_effect, m_state, m_scene, this);

    connectControls();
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
    both(u.Command2, u.mnuSave, &EffEditor::saveEffect);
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
    connect(u.Command14, &QPushButton::clicked, this, [this] { setLocked(!m_locked); });
    connect(u.Check2, &QPushButton::toggled, this, &EffEditor::setSelectMode);
    for (int k = 0; k < 16; ++k) {
        connect(u.Picture1[k], &PaletteBox::clicked, this, [this, k] { paletteFill(k); });
    }
    connect(grid(), &CellGrid::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col) {
                onGridPress(button, row, col);
            });
    connect(grid(), &CellGrid::mouseMoved, this, [this] {
        m_ui.Label7->setText(QString::number(std::abs(grid()->Col() - grid()->ColSel()) + 1));
    });
    setSelectMode(false);
}

void EffEditor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int inner = m_ui.client->width();
    if (inner == 0) {
        return;
    }
    const int margin = twips(BoxMargin);
    QRect g = grid()->geometry();
    g.setWidth(inner - margin);
    grid()->setGeometry(g);
    for (QLabel* box : m_ui.preview.Picture2) {
        box->move(inner - margin, box->y());
    }
}

void EffEditor::layoutGrid() {
    BusyGuard busy;
    CellGrid* g = grid();
    g->setRows(m_effect.ChannelCount + 1);
    g->setCols(m_effect.FrameCount + 1);
    g->setColWidthsFrom(0, twips(FrameWidth));
    g->setRowHeight(0, twips(HeaderHeight));
    g->setColWidth(0, twips(ChannelWidth));
    g->setLeftCol(1);
    m_cells.repaintAll();
    paintBlock({1, m_effect.ChannelCount, 1, m_effect.FrameCount});
    g->updateAll();
}

void EffEditor::DrawCell(int channel, int frame) {
    m_cells.repaint(channel, frame);
    grid()->updateCell(channel, frame);
}

void EffEditor::paintBlock(const FrameBlock& b) {
    if (b.empty()) {
        return;
    }
    m_cells.repaint(b.firstChannel, b.firstFrame, b.lastChannel, b.lastFrame);
    grid()->updateCells(b.firstChannel, b.firstFrame, b.lastChannel, b.lastFrame);
    grid()->setSelection(b.lastChannel, b.lastFrame, b.lastChannel, b.lastFrame);
}

FrameBlock EffEditor::selection() const {
    const CellGrid* g = grid();
    return shownBlock(m_effect, g->Row(), g->Col(), g->RowSel(), g->ColSel());
}

void EffEditor::updateAvailability() {
    const bool graded = !m_hasEffect || m_effect.IsController;
    for (PaletteBox* box : m_ui.Picture1) {
        box->setEnabled(graded);
    }
    // The menu items follow their buttons: a locked effect is not changed from the keyboard
    // either, and an on/off effect is not faded into values its devices cannot show.
    for (QPushButton* b :
         {m_ui.Command4, m_ui.Command6, m_ui.Command7, m_ui.Command8, m_ui.Command9}) {
        b->setEnabled(!m_locked);
    }
    for (QAction* a :
         {m_ui.mnuPaste, m_ui.mnuDelete, m_ui.mnuDeleteToEnd, m_ui.mnuOn, m_ui.mnuOff}) {
        a->setEnabled(!m_locked);
    }
    const bool fades = graded && !m_locked;
    m_ui.Command10->setEnabled(fades);
    m_ui.Command11->setEnabled(fades);
    m_ui.mnuFadeIn->setEnabled(fades);
    m_ui.mnuFadeOut->setEnabled(fades);
}

void EffEditor::setProgressMaximum() {
    m_ui.preview.ProgressBar1->setMaximum(m_effect.FrameCount);
}

void EffEditor::NewEffect(uint8_t EffType, int16_t FramesNum) {
    BusyGuard busy;
    m_effect = Effect(EffType, std::max<int16_t>(FramesNum, 0));
    m_hasEffect = true;
    layoutGrid();
    updateAvailability();
    setProgressMaximum();
}

void EffEditor::AddNewFrames(int16_t NewFrames) {
    BusyGuard busy;
    if (NewFrames <= 0) {
        return;
    }
    const int old = m_effect.FrameCount;
    if (old + NewFrames > Effect::MaxFrames) {
        m_prompts.error(QStringLiteral("Общее число кадров превышает допустимое"));
        return;
    }
    m_effect.resize(static_cast<int16_t>(old + NewFrames));
    grid()->setCols(m_effect.FrameCount + 1);
    paintBlock({1, m_effect.ChannelCount, old + 1, m_effect.FrameCount});
    setProgressMaximum();
}

void EffEditor::openEffect() {
    const QString path = m_prompts.openFile(Filter);
    if (path.isEmpty()) {
        return;
    }
    BusyGuard busy;
    QString error;
    std::optional<Effect> read = readEffectFile(path, &error);
    if (!read) {
        m_prompts.error(error);
        return;
    }
    m_effect = std::move(*read);
    m_hasEffect = true;
    layoutGrid();
    updateAvailability();
    setProgressMaximum();
    setWindowTitle(Caption + QLatin1Char(' ') + path);
}

void EffEditor::saveEffect() {
    const QString path = m_prompts.saveFile(Filter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!writeEffectFile(path, m_effect, &error)) {
        m_prompts.error(error);
        return;
    }
    setWindowTitle(Caption + QLatin1Char(' ') + path);
}

void EffEditor::showWizard() {
    if (!m_master) {
        m_master = new EffectMaster(
            m_state, m_prompts, [this](uint8_t type, int16_t frames) { NewEffect(type, frames); },
            this);
    }
    m_master->start();
}

void EffEditor::showAddFrames() {
    if (!m_addFrames) {
        m_addFrames = new AddFrames([this](int16_t frames) { AddNewFrames(frames); }, this);
    }
    m_addFrames->show();
    m_addFrames->raise();
}

void EffEditor::applyToSelection(const std::function<void(Effect&, const FrameBlock&)>& tool) {
    BusyGuard busy;
    const FrameBlock block = selection();
    if (block.empty()) {
        return;
    }
    tool(m_effect, block);
    paintBlock(block);
}

void EffEditor::switchOn() {
    applyToSelection([](Effect& e, const FrameBlock& b) { fillBlock(e, b, Effect::MaxValue); });
}

void EffEditor::switchOff() {
    applyToSelection([](Effect& e, const FrameBlock& b) { fillBlock(e, b, 0); });
}

void EffEditor::fadeIn() {
    applyToSelection([](Effect& e, const FrameBlock& b) { fadeBlock(e, b, true); });
}

void EffEditor::fadeOut() {
    applyToSelection([](Effect& e, const FrameBlock& b) { fadeBlock(e, b, false); });
}

void EffEditor::paletteFill(int brightness) {
    applyToSelection([brightness](Effect& e, const FrameBlock& b) {
        fillBlock(e, b, static_cast<uint8_t>(brightness));
    });
}

void EffEditor::copyFrames() {
    const FrameBlock block = selection();
    m_clip.copy(m_effect, block.firstFrame, block.lastFrame);
}

void EffEditor::pasteFrames() {
    grid()->setFocus();
    BusyGuard busy;
    const int start = grid()->Col();
    const int end = m_clip.paste(m_effect, start);
    if (end == 0) {
        return;
    }
    const int last = m_effect.ChannelCount;
    paintBlock({1, last, start, end});
    // The frame after the block becomes current, so that pasting again lays the next copy on.
    if (end < m_effect.FrameCount) {
        grid()->setSelection(last, end + 1, last, end + 1);
    }
}

void EffEditor::deleteSelected() {
    const FrameBlock block = selection();
    if (block.lastFrame < block.firstFrame) {
        return;
    }
    if (!m_prompts.askYesNo(QStringLiteral("Будут удалены все выдеденные кадры"),
                            QStringLiteral("Предупреждение"))) {
        return;
    }
    BusyGuard busy;
    deleteFrames(m_effect, block.firstFrame, block.lastFrame);
    // The frames that moved left are painted again; the columns left over go.
    paintBlock({1, m_effect.ChannelCount, block.firstFrame, m_effect.FrameCount});
    grid()->setCols(m_effect.FrameCount + 1);
    setProgressMaximum();
}

void EffEditor::deleteToEnd() {
    const int current = grid()->Col();
    if (current >= m_effect.FrameCount) {
        return;
    }
    if (!m_prompts.askYesNo(QStringLiteral("Будут удалены все кадры с текущей позиции до конца"),
                            QStringLiteral("Предупреждение"))) {
        return;
    }
    BusyGuard busy;
    ::deleteToEnd(m_effect, current);
    grid()->setCols(m_effect.FrameCount + 1);
    setProgressMaximum();
}

void EffEditor::onGridPress(Qt::MouseButton button, int row, int col) {
    if (m_selectMode || m_locked) {
        return;
    }
    // Only a press on a cell of the effect draws; the grid has made that cell current.
    if (row < 1 || col < 1 || row > m_effect.ChannelCount || col > m_effect.FrameCount) {
        return;
    }
    const uint8_t v = m_effect.value(row, col);
    if (m_effect.IsController) {
        m_effect.setValue(row, col, steppedValue(v, button == Qt::LeftButton));
        DrawCell(row, col);
        return;
    }
    const uint8_t toggled = toggledValue(v);
    m_effect.setValue(row, col, toggled);
    DrawCell(row, col);
    if (toggled == 0) {
        m_cells.markBlack(row, col);
    }
}

void EffEditor::setSelectMode(bool on) {
    m_selectMode = on;
    m_ui.Check2->setToolTip(on ? QStringLiteral("Включить рисование")
                               : QStringLiteral("Включить режим выделения"));
}

void EffEditor::setLocked(bool on) {
    m_locked = on;
    const auto picture =
        on ? Artwork::RunTimePicture::LockClosed : Artwork::RunTimePicture::LockOpen;
    if (std::optional<QIcon> icon = Artwork::loadPicture(m_state.AppFolder, picture)) {
        m_ui.Command14->setIcon(*icon);
    }
    updateAvailability();
}

void EffEditor::toggleShowValues() {
    BusyGuard busy;
    m_cells.ShowValues = !m_cells.ShowValues;
    m_ui.mnuShowValues->setChecked(m_cells.ShowValues);
    paintBlock({1, m_effect.ChannelCount, 1, m_effect.FrameCount});
    grid()->updateAll();
}

void EffEditor::showParameters() {
    // Before the first effect there is none to describe.
    const QStringList lines =
        effectParameterLines(m_hasEffect ? m_effect.ChannelCount : 0,
                             m_hasEffect && m_effect.IsController, m_effect.FrameCount);
    m_prompts.message(lines.join(QStringLiteral("\n\r")), QStringLiteral("Параметры эффекта"),
                      Prompts::Icon::Information);
}

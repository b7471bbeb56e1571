#include "EffEditorUi.h"

#include "Artwork.h"
#include "CellGrid.h"
#include "ControlBuilders.h"
#include "EffectCells.h"
#include "Fonts.h"
#include "FrameProgressBar.h"
#include "IndicatorBox.h"
#include "Indicators.h"
#include "PaletteBox.h"
#include "Placed.h"
#include "PlayerWidgets.h"
#include "Twips.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* tip, QRect where,
                    const QIcon& icon) {
    auto* b = pictureButton<QPushButton>(parent, name, tip, icon, where);
    b->setIconSize(where.size() * 2 / 3);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Pictures of the editing buttons: a strip of frame cells with what the tool does to them.
QIcon cellsIcon(const std::function<void(QPainter&, const QRectF&)>& over) {
    return Artwork::drawnIcon(32, [&](QPainter& p, const QRectF& r) {
        // The thin dark outline is the default for the pictures; a callback that wants another pen
        // sets its own. The callbacks' offsets are meant for the side of 32 asked for above.
        p.setPen(QColor(60, 60, 60));
        over(p, r);
    });
}

// In a square of 32 the bulb spans 6 to 26 across and 4 to 24 down, and the grey base starts at
// 24, so the two touch.
QIcon lampIcon(bool lit) {
    return cellsIcon([lit](QPainter& p, const QRectF& r) {
        p.setBrush(lit ? QColor(255, 230, 90) : QColor(40, 40, 40));
        p.drawEllipse(r.adjusted(6, 4, -6, -8));
        p.fillRect(QRectF(r.center().x() - 4, r.bottom() - 8, 8, 5), QColor(120, 120, 120));
    });
}

// Time runs from left to right as in the grid, so fading in goes from black to white and fading
// out the other way.
QIcon fadeIcon(bool in) {
    return cellsIcon([in](QPainter& p, const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, in ? Qt::black : Qt::white);
        g.setColorAt(1, in ? Qt::white : Qt::black);
        p.setBrush(g);
        p.drawRect(r.adjusted(3, 9, -3, -9));
    });
}

// Two sheets of 16 by 16, at 4 and at 12; the second is painted later and covers the corner they
// share.
QIcon copyIcon() {
    return cellsIcon([](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(4, 4, -12, -12));
        p.drawRect(r.adjusted(12, 12, -4, -4));
    });
}

// Painted from back to front: the board, the sheet on it, then the clip at the top. Another order
// would hide the smaller parts.
QIcon pasteIcon() {
    return cellsIcon([](QPainter& p, const QRectF& r) {
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(r.adjusted(5, 5, -5, -3));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(10, 11, -9, -6));
        p.fillRect(QRectF(r.center().x() - 4, 2, 8, 5), QColor(90, 90, 90));
    });
}

// The four cells start at 2, 9, 16 and 23, each 6 wide. The cross runs from 9 to 23 over the two
// middle cells, or with toEnd from 16 to 30 over the last two.
QIcon deleteIcon(bool toEnd) {
    return cellsIcon([toEnd](QPainter& p, const QRectF& r) {
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(r.left() + 2 + 7 * i, r.top() + 10, 6, 12));
        }
        // Set after the cells are drawn, so that they keep the thin dark outline and the cross
        // alone is thick and red.
        p.setPen(QPen(QColor(200, 40, 40), 3));
        const qreal from = toEnd ? r.left() + 16 : r.left() + 9;
        const qreal to = toEnd ? r.right() - 2 : r.left() + 23;
        p.drawLine(QPointF(from, r.top() + 6), QPointF(to, r.bottom() - 6));
        p.drawLine(QPointF(from, r.bottom() - 6), QPointF(to, r.top() + 6));
    });
}

QIcon selectIcon() {
    return cellsIcon([](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(30, 60, 160), 2, Qt::DashLine));
        p.drawRect(r.adjusted(5, 7, -5, -7));
    });
}

// A lit diagonal: with rows as channels and columns as frames, each frame lights the next channel.
// Cells of 6 at a step of 7 end at 2 + 21 + 6 = 29, inside the 32.
QIcon patternIcon() {
    return cellsIcon([](QPainter& p, const QRectF& r) {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                p.setBrush(col == row ? Qt::white : QColor(40, 40, 40));
                p.drawRect(QRectF(r.left() + 2 + 7 * col, r.top() + 2 + 7 * row, 6, 6));
            }
        }
    });
}

// The menu owns the action it gives back. Without `keys` the sequence is empty, which leaves the
// item with no shortcut.
QAction* item(QMenu* menu, const char* name, const char* text, QKeySequence keys = {}) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    // The editor is a window of its own: its keys act there only, never in the main window.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

} // namespace

void EffEditorUi::build(QMainWindow* window) {
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("Файл"));
    mnuFile = file;
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = item(file, "mnuNew", "Создать эффект", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen = item(file, "mnuOpen", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = item(file, "mnuSave", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuExit = item(file, "mnuExit", "Выход");
    QMenu* edit = window->menuBar()->addMenu(QStringLiteral("Правка"));
    mnuUndo = item(edit, "mnuUndo", "Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = item(edit, "mnuRedo", "Повторить");
    // Both, whatever the desktop's own redo key is.
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuHistory = item(edit, "mnuHistory", "История");
    edit->addSeparator();
    mnuCopy = item(edit, "mnuCopy", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = item(edit, "mnuPaste", "Вставить", QKeySequence(Qt::CTRL | Qt::Key_V));
    buildBlockTools(edit);
    mnuAddFrames = item(edit, "mnuAddFrames", "Добавить кадры", QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuDelete = item(edit, "mnuDelete", "Удалить со сдвигом", QKeySequence(Qt::Key_Delete));
    mnuDeleteToEnd =
        item(edit, "mnuDeleteToEnd", "Удалить до конца", QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuFadeIn = item(edit, "mnuFadeIn", "Зажечь плавно", QKeySequence(Qt::Key_F1));
    mnuFadeOut = item(edit, "mnuFadeOut", "Потушить плавно", QKeySequence(Qt::Key_F2));
    mnuOn = item(edit, "mnuOn", "Зажечь", QKeySequence(Qt::Key_F3));
    mnuOff = item(edit, "mnuOff", "Потушить", QKeySequence(Qt::Key_F4));
    QMenu* settings = window->menuBar()->addMenu(QStringLiteral("Настройки"));
    mnuShowValues = item(settings, "mnuShowValues", "Показать значения");
    mnuShowValues->setCheckable(true);
    mnuShowParameters = item(settings, "mnuShowParameters", "Показать параметры");
    buildViewMenu(window);

    client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);
    const int tool = 615;
    Command5 = button(client, "Command5", "Создать эффект", twipsRect(120, 120, tool, tool),
                      Artwork::newGlyph());
    Command1 = button(client, "Command1", "Открыть эффект", twipsRect(840, 120, tool, tool),
                      Artwork::openGlyph());
    Command2 = button(client, "Command2", "Сохранить эффект", twipsRect(1560, 120, tool, tool),
                      Artwork::saveGlyph());
    Command3 = button(client, "Command3", "Копировать выделенные", twipsRect(2520, 120, tool, tool),
                      copyIcon());
    Command4 =
        button(client, "Command4", "Вставить", twipsRect(3240, 120, tool, tool), pasteIcon());
    Command6 = button(client, "Command6", "Удалить выделенные", twipsRect(4200, 120, tool, tool),
                      deleteIcon(false));
    Command7 = button(client, "Command7", "Удалить до конца", twipsRect(4920, 120, tool, tool),
                      deleteIcon(true));
    Command8 =
        button(client, "Command8", "Зажечь", twipsRect(5880, 120, tool, tool), lampIcon(true));
    Command9 =
        button(client, "Command9", "Потушить", twipsRect(6600, 120, tool, tool), lampIcon(false));
    Command14 = button(client, "Command14", "Запретить изменения", twipsRect(7560, 120, 735, tool),
                       Artwork::lockGlyph(false));

    MSFlexGrid1 =
        placed(new CellGrid(client), QStringLiteral("MSFlexGrid1"), twipsRect(0, 840, 8295, 4335));
    for (int k = 0; k < 16; ++k) {
        preview.Picture2[k] =
            placed(new IndicatorBox(k + 1, client), QStringLiteral("Picture2_%1").arg(k),
                   twipsRect(8280, 1080 + 240 * k, 255, 255));
        fillBox(preview.Picture2[k], Qt::black);
    }

    Frame1 = placed(new QGroupBox(QStringLiteral("Рисование"), client), QStringLiteral("Frame1"),
                    twipsRect(0, 5160, 5055, 1575));
    Command11 = button(Frame1, "Command11", "Потушить плавно", twipsRect(480, 240, 855, 615),
                       fadeIcon(false));
    Command10 = button(Frame1, "Command10", "Зажечь плавно", twipsRect(1680, 240, 855, 615),
                       fadeIcon(true));
    Check2 =
        button(Frame1, "Check2", "Режим выделения", twipsRect(2880, 240, 735, 615), selectIcon());
    Check2->setCheckable(true);
    Label2 = placed(new QLabel(QStringLiteral("Выделено:"), Frame1), QStringLiteral("Label2"),
                    twipsRect(3720, 360, 735, 255));
    Label2->setFont(arialNarrow(8.25));
    Label7 = placed(new QLabel(QStringLiteral("1"), Frame1), QStringLiteral("Label7"),
                    twipsRect(4440, 360, 495, 255));
    Label7->setFont(arialNarrow(8.25, true));
    for (int k = 0; k < 16; ++k) {
        const QRect where = twipsRect(240 + 240 * k, 960, 255, 255);
        Picture1[k] = placed(new PaletteBox(Frame1), QStringLiteral("Picture1_%1").arg(k), where);
        Picture1[k]->setAutoFillBackground(true);
        Picture1[k]->setFrameShape(QFrame::Panel);
        Picture1[k]->setFrameShadow(QFrame::Sunken);
        fillBox(Picture1[k], indicatorColor(uint8_t(k), GreyRule::Editor));
        Label5[k] =
            placed(new QLabel(QString::number(k), Frame1), QStringLiteral("Label5_%1").arg(k),
                   twipsRect(240 + 240 * k, 1200, 255, 255));
        Label5[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    PreviewControls& v = preview;
    v.Frame2 = placed(new QGroupBox(QStringLiteral("Воспроизведение"), client),
                      QStringLiteral("Frame2"), twipsRect(5040, 5160, 3375, 1575));
    v.Command12 = button(v.Frame2, "Command12", "Воспроизвести эффект",
                         twipsRect(120, 240, 495, 495), Artwork::playGlyph());
    v.Command13 = button(v.Frame2, "Command13", "Пауза", twipsRect(720, 240, 495, 495),
                         Artwork::pauseGlyph());
    v.Command13->setEnabled(false);
    v.ProgressBar1 = placed(new FrameProgressBar(v.Frame2), QStringLiteral("ProgressBar1"),
                            twipsRect(1320, 360, 1935, 255));
    v.ProgressBar1->setRange(0, 0);
    v.ProgressBar1->setValue(0);
    v.ProgressBar1->setTextVisible(false);
    v.Label3 =
        placed(new QLabel(v.Frame2), QStringLiteral("Label3"), twipsRect(1200, 585, 675, 255));
    v.Label3->setFont(arialNarrow(8.25, true));
    v.Label3->setAlignment(Qt::AlignCenter);
    v.Label1 =
        placed(new QLabel(v.Frame2), QStringLiteral("Label1"), twipsRect(1920, 720, 1335, 255));
    v.Label1->setFrameShape(QFrame::Box);
    v.Slider1 = placed(new QSlider(Qt::Horizontal, v.Frame2), QStringLiteral("Slider1"),
                       twipsRect(120, 840, 1095, 255));
    v.Slider1->setToolTip(QStringLiteral("Скорость воспроизведения"));
    v.Slider1->setRange(50, 200);
    v.Slider1->setValue(100);
    v.Slider1->setSingleStep(50);
    v.Slider1->setPageStep(50);
    v.Slider1->setTickInterval(50);
    v.Slider1->setTickPosition(QSlider::TicksBelow);
    v.Label4 = placed(new QLabel(QStringLiteral("100ms"), v.Frame2), QStringLiteral("Label4"),
                      twipsRect(1200, 840, 495, 255));
    v.Label4->setAlignment(Qt::AlignCenter);
    // The narrow face keeps "200ms" inside the label's design width on a Linux desktop.
    v.Label4->setFont(arialNarrow(8.25));
    v.Label6 =
        placed(new QLabel(v.Frame2), QStringLiteral("Label6"), twipsRect(1920, 960, 1335, 255));
    v.Label6->setFrameShape(QFrame::Box);
    v.Check1 = placed(new QCheckBox(QStringLiteral("Показать на сцене"), v.Frame2),
                      QStringLiteral("Check1"), twipsRect(105, 1260, 1815, 255));
    v.Check1->setFont(arialNarrow(8.25));
    v.Check3 = placed(new QCheckBox(QStringLiteral("Зациклить"), v.Frame2),
                      QStringLiteral("Check3"), twipsRect(2355, 1275, 960, 255));
    v.Check3->setFont(arialNarrow(8.25));
    v.Timer1 = new QTimer(window);
    v.Timer1->setObjectName(QStringLiteral("Timer1"));
    v.Timer1->setInterval(100);
    buildPatternTools(edit);
}

void EffEditorUi::buildPatternTools(QMenu* edit) {
    // Fits into the gap left of Command11: it ends at 45 + 405 = 450, and that button starts at
    // 480.
    cmdPattern = button(Frame1, "cmdPattern", "Узор", twipsRect(45, 240, 405, 615), patternIcon());
    // Replaces the two thirds set by button(), which would leave the picture small on so narrow a
    // button.
    cmdPattern->setIconSize(cmdPattern->size() * 3 / 4);
    edit->addSeparator();
    mnuPattern = item(edit, "mnuPattern", "Узор…", QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuTransform = edit->addMenu(QStringLiteral("Преобразовать"));
    mnuTransform->setObjectName(QStringLiteral("mnuTransform"));
    // The values of Transform have to run from 0 without gaps up to TransformCount - 1, as the
    // number serves as value and as index. The editor finds the items again by the same cast.
    for (int k = 0; k < TransformCount; ++k) {
        const auto t = static_cast<Transform>(k);
        // shift-down -> mnuShiftDown
        QString name = QStringLiteral("mnu");
        for (const QString& part : transformWord(t).split(u'-')) {
            name += part.left(1).toUpper() + part.mid(1);
        }
        // The dots announce a question for a number. They follow transformTakesAmount, while the
        // question comes from the branches of transformSelection, so the two have to agree.
        const QString text =
            transformName(t) + (transformTakesAmount(t) ? QStringLiteral("…") : QString());
        // The temporary byte arrays live until the call ends, which is enough because item() makes
        // strings of its own from both.
        mnuTransforms[static_cast<size_t>(k)] =
            item(mnuTransform, name.toLatin1().constData(), text.toUtf8().constData());
    }
    mnuLength = item(mnuTransform, "mnuLength", "Изменить длину…");
}

void EffEditorUi::buildBlockTools(QMenu* edit) {
    mnuCopyBlock = item(edit, "mnuCopyBlock", "Копировать блок",
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    mnuCutBlock = item(edit, "mnuCutBlock", "Вырезать блок", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuPasteBlock = item(edit, "mnuPasteBlock", "Вставить блок",
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    mnuInsertCopied =
        item(edit, "mnuInsertCopied", "Вставить кадры со сдвигом", QKeySequence(Qt::Key_Insert));
    mnuInsertDark =
        item(edit, "mnuInsertDark", "Вставить пустые кадры…", QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuPaletteBlend = edit->addMenu(QStringLiteral("Наложение палитры"));
    mnuPaletteBlend->setObjectName(QStringLiteral("mnuPaletteBlend"));
    auto* group = new QActionGroup(mnuPaletteBlend);
    for (int k = 0; k < BlendCount; ++k) {
        const QString name = QStringLiteral("mnuBlend_%1").arg(blendWord(Blend(k)));
        QAction* a = item(mnuPaletteBlend, name.toLatin1().constData(),
                          blendName(Blend(k)).toUtf8().constData());
        a->setCheckable(true);
        a->setChecked(k == 0);
        group->addAction(a);
        mnuBlends[static_cast<size_t>(k)] = a;
    }
}

void EffEditorUi::buildViewMenu(QMainWindow* window) {
    mnuView = window->menuBar()->addMenu(QStringLiteral("Вид"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuZoomIn = item(mnuView, "mnuZoomIn", "Крупнее", QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // The plus sits on the key of "=" on most keyboards.
    mnuZoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mnuZoomOut = item(mnuView, "mnuZoomOut", "Мельче", QKeySequence(Qt::CTRL | Qt::Key_Minus));
    mnuGoToFrame =
        item(mnuView, "mnuGoToFrame", "Перейти к кадру…", QKeySequence(Qt::CTRL | Qt::Key_J));
    mnuPlaySelection =
        item(mnuView, "mnuPlaySelection", "Воспроизвести выделение", QKeySequence(Qt::Key_F5));
}

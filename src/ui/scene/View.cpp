#include "View.h"

#include "AnimationFormats.h"
#include "Artwork.h"
#include "ChannelNames.h"
#include "ExportDialog.h"
#include "ExportProgress.h"
#include "Fonts.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "Prompts.h"
#include "RecentFiles.h"
#include "RecentMenu.h"
#include "SceneWidgets.h"
#include "Twips.h"
#include "UndoActions.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {
const QString SwatchTip = QStringLiteral("Щелкните дважды для выбора цвета");
const QString OptionTip = QStringLiteral("Нажмите для выбора канала");
const QString RecentKind = QStringLiteral("scenes");

// The same 495 twips as the side of Picture3, which shows this image one to one; the two have to
// change together.
constexpr int PreviewPixels = 495 / TwipsPerPixel;

// Builds the object name of one element of a control array: "Label1" and 3 give "Label1_3".
QString indexed(const char* name, int i) {
    return QLatin1String(name) + u'_' + QString::number(i);
}

// The index counts from zero, so 0 to 8 are the one-digit numbers 1 to 9. Channels 10 and 11 start
// further left at 90, and those from 12 on at 75.
int channelNumberLeft(int i) {
    if (i < 9) {
        return 120;
    }
    return i < 11 ? 90 : 75;
}

// The two-digit numbers are a pixel wider than their places at the design size: a size smaller
// keeps them whole without moving the swatches.
qreal channelNumberSize(int i) {
    return i < 9 ? 8.25 : 7.5;
}

// Channel 14's number sits a pixel higher than the rest of the column.
int channelNumberTop(int i) {
    // Index 13 is channel 14; the formula would give 240 + 240 * 13 = 3360, which is 15 twips
    // lower.
    return i == 13 ? 3345 : 240 + 240 * i;
}

} // namespace

View::View(const MainModule& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_state(state), m_prompts(prompts), m_appFolder(state.AppFolder),
      m_preview(QSize(PreviewPixels, PreviewPixels), palette().color(QPalette::Button).rgb()) {
    setObjectName(QStringLiteral("View"));
    setWindowIcon(QIcon(QPixmap::fromImage(Artwork::appIcon(32))));

    auto* content = new QWidget(this);
    content->setFixedSize(twipsSize(8040, 5820));

    Frame1 = new QGroupBox(QStringLiteral("Рисование"), content);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(0, 120, 1155, 5535));
    buildChannelColumn();

    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setGeometry(twipsRect(45, 4305, 615, 255));
    Slider1->setRange(Scene::MinPointSize, Scene::MaxPointSize);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    Slider1->setToolTip(QStringLiteral("Регулирует размер точек"));
    connect(Slider1, &QSlider::valueChanged, this, &View::pointSizeMoved);
    connect(Slider1, &QSlider::sliderPressed, &m_document, &SceneDocument::startPointSizeDrag);

    Picture3 = new SurfaceBox(m_preview, Frame1);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(twipsRect(600, 4200, 495, 495));

    Command2 = new QPushButton(Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(120, 4800, 735, 615));
    Command2->setIcon(Artwork::lockGlyph(false));
    Command2->setIconSize(QSize(32, 32));
    Command2->setToolTip(QStringLiteral("Разрешить/запретить рисование"));
    connect(Command2, &QPushButton::clicked, this, &View::toggleLock);

    Picture1 = new SurfaceBox(m_document.surface(), content);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A two-pixel sunken border leaves exactly the 453 x 373 drawing area the grid covers.
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    Picture1->setGeometry(twipsRect(1170, 0, 6855, 5655));
    connect(Picture1, &SurfaceBox::pressed, this, &View::placePoint);
    Picture1->setTipAt([this](QPoint at) {
        const int channel = channelAt(at);
        return channel ? channel_names::title(m_state.ChannelNames, channel) : QString();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QMenuBar* bar = buildMenus();
    layout->addWidget(content);

    // The layout is fixed: the window opens at its place and size and is not resized.
    setFixedSize(content->width(), bar->sizeHint().height() + content->height());
    move(twips(2130), twips(1860));

    connect(&m_document, &SceneDocument::changed, this, &View::refresh);
    refresh();
    channelNamesChanged();
}

void View::channelNamesChanged() {
    const auto named = [this](int i, const QString& tip) {
        const QString name = channel_names::nameOf(m_state.ChannelNames, i + 1);
        return name.isEmpty() ? tip
                              : channel_names::title(m_state.ChannelNames, i + 1) + u'\n' + tip;
    };
    for (int i = 0; i < Scene::Channels; ++i) {
        Picture2[i]->setToolTip(named(i, SwatchTip));
        Option1[i]->setToolTip(named(i, OptionTip));
    }
}

int View::channelAt(QPoint at) const {
    const Scene& scene = m_document.scene();
    // Within the dot, and a pixel or two round it for a small one.
    const int reach = scene.PointSize / 2 + 2;
    int best = 0;
    int bestDistance = reach * reach + 1;
    for (int c = 0; c < Scene::Channels; ++c) {
        const SceneChannel& channel = scene.channels[size_t(c)];
        for (int k = 1; k <= channel.PointCount; ++k) {
            const int dx = channel.PointX[size_t(k)] - at.x();
            const int dy = channel.PointY[size_t(k)] - at.y();
            // Later channels are drawn over earlier ones: a tie goes to the later.
            if (dx * dx + dy * dy <= bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = c + 1;
            }
        }
    }
    return bestDistance <= reach * reach ? best : 0;
}

void View::buildChannelColumn() {
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < Scene::Channels; ++i) {
        const int top = 240 + 240 * i;
        Label1[i] = new QLabel(QString::number(i + 1), Frame1);
        Label1[i]->setObjectName(indexed("Label1", i));
        Label1[i]->setGeometry(twipsRect(channelNumberLeft(i), channelNumberTop(i), 135, 255));
        Label1[i]->setFont(arialNarrow(channelNumberSize(i)));

        Picture2[i] = new Swatch(Frame1);
        Picture2[i]->setObjectName(indexed("Picture2", i));
        Picture2[i]->setGeometry(twipsRect(240, top, 255, 255));
        Picture2[i]->setToolTip(SwatchTip);
        connect(Picture2[i], &Swatch::clicked, this, [this, i] { selectChannel(i); });
        connect(Picture2[i], &Swatch::doubleClicked, this, [this, i] { chooseChannelColor(i); });

        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(indexed("Option1", i));
        Option1[i]->setGeometry(twipsRect(480, top, 255, 315));
        Option1[i]->setToolTip(OptionTip);
        group->addButton(Option1[i], i);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { selectChannel(i); });

        Label2[i] = new QLabel(Frame1);
        Label2[i]->setObjectName(indexed("Label2", i));
        // Two pixels wider than designed, so that a full channel's "254" shows whole.
        Label2[i]->setGeometry(twipsRect(765, 285 + 240 * i, 285, 255));
    }
}

QAction* View::addItem(QMenu* menu, const char* name, const QString& caption,
                       const std::function<void()>& command) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    connect(item, &QAction::triggered, this, [this, command] {
        // The title is copied before the command runs, because listSceneFile() recognises an
        // opened or saved scene by the change of title.
        const QString before = m_document.title();
        command();
        refresh();
        listSceneFile(before);
    });
    return item;
}

void View::openSceneFiles(const QString& scene, const QString& picture) {
    const QString before = m_document.title();
    // The picture is tried only when the scene opened, so that a failed opening does not put a new
    // background behind the scene already there.
    if (openSceneFile(scene) && !picture.isEmpty()) {
        loadBackgroundFile(picture);
    }
    refresh();
    listSceneFile(before);
}

void View::listSceneFile(const QString& titleBefore) {
    // The title names the file once it was opened or saved, and only then.
    const QString prefix = SceneDocument::Title + u':';
    const QString& title = m_document.title();
    // An unchanged title adds nothing to the list. Otherwise the part after the prefix and its
    // colon is taken as the file's path.
    if (title != titleBefore && title.startsWith(prefix)) {
        RecentFiles(RecentKind).add(title.mid(prefix.size()));
    }
}

QMenuBar* View::buildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, "mnuNew", QStringLiteral("Новая сцена"), [this] { newScene(); });
    addItem(file, "mnuOpen", QStringLiteral("Открыть"), [this] { openScene(); });
    addItem(file, "mnuSave", QStringLiteral("Сохранить"), [this] { saveScene(); });
    addItem(file, "mnuLoadBack", QStringLiteral("Загрузить фон"), [this] { loadBackground(); });
    // Connected directly and not through addItem(): the export dialog is still open when its
    // handler returns, so there is no outcome to show yet.
    QAction* exportItem = file->addAction(QStringLiteral("Экспорт анимации…"));
    exportItem->setObjectName(QStringLiteral("mnuExportAnimation"));
    connect(exportItem, &QAction::triggered, this, &View::exportAnimation);
    QAction* exit = file->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::hide);
    // settleChanges() comes first, so that a recent scene does not replace unsaved work unasked.
    // The empty second argument means that no separate background is loaded.
    addRecentFiles(file, exit, RecentKind, m_prompts, [this](const QString& path) {
        if (settleChanges()) {
            openSceneFiles(path, {});
        }
    });

    QMenu* view = bar->addMenu(QStringLiteral("Вид"));
    view->setObjectName(QStringLiteral("mnuView"));
    addItem(view, "mnuPictColor", QStringLiteral("Цвет заднего фона"),
            [this] { chooseBackgroundColor(); });
    addItem(view, "mnuGridColor", QStringLiteral("Цвет сетки"), [this] { chooseGridColor(); });
    addItem(view, "mnuShowPicture", QStringLiteral("Скрыть/показать картинку"),
            [this] { togglePicture(); });
    m_gridItem =
        addItem(view, "mnuGrid", QStringLiteral("Сетка"), [this] { m_document.toggleGrid(); });
    // A click flips the item's tick by itself, but the refresh() after the command sets it again
    // from the renderer's GridOn, which is what counts.
    m_gridItem->setCheckable(true);

    QMenu* edit = bar->addMenu(QStringLiteral("Правка"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(undoAction(m_document, edit));
    edit->addAction(redoAction(m_document, edit));
    edit->addAction(historyAction(edit, [this] { emit historyWanted(); }));
    return bar;
}

void View::selectChannel(int channel) {
    m_document.selectChannel(channel);
    refresh();
}

void View::chooseChannelColor(int channel) {
    // The double click's first press has selected the channel already; a double click that
    // arrives alone selects it all the same.
    m_document.selectChannel(channel);
    if (const std::optional<uint32_t> color = askColor()) {
        m_document.setChannelColor(channel, *color);
    }
    refresh();
}

// The point arrives in the surface's pixels, since SurfaceBox has already taken off its border.
void View::placePoint(QPoint at) {
    if (!m_document.placePoint(at)) {
        // The channel is full.
        m_prompts.beep();
    }
    refresh();
}

void View::toggleLock() {
    m_document.toggleLock();
    const auto picture = m_document.DrawLocked ? Artwork::RunTimePicture::LockClosed
                                               : Artwork::RunTimePicture::LockOpen;
    // The lock holds whether or not an icon is found: without one the button keeps its present
    // icon, and refresh() still enables or disables the swatches, the channel buttons and the
    // slider.
    if (const std::optional<QIcon> icon = Artwork::loadPicture(m_appFolder, picture)) {
        Command2->setIcon(*icon);
    }
    refresh();
}

void View::pointSizeMoved(int size) {
    // isSliderDown() tells the document whether the size comes from dragging the handle or from a
    // single step, such as a key press.
    m_document.setPointSize(size, Slider1->isSliderDown());
    refresh();
}

void View::exportAnimation() {
    // The default settings are tried against the track first, so that a track failing even these
    // gives its reason at once instead of a form to fill in.
    const QString problem = ShowExport::checkSettings({}, m_state.TrackFrames);
    if (!problem.isEmpty()) {
        m_prompts.error(problem);
        return;
    }
    auto* dialog = new ExportDialog(m_prompts, m_state.TrackFrames, m_document.renderer().GridOn,
                                    !findFfmpeg().isEmpty(), this);
    // open() returns at once and the dialog deletes itself after closing. Its entries are read in
    // the accepted handler, while it still exists.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { startExport(dialog->path(), dialog->settings()); });
    dialog->open();
}

void View::startExport(const QString& path, const ExportSettings& chosen) {
    QString error;
    const std::optional<ProjectMusic> music =
        m_music ? m_music->music() : std::optional<ProjectMusic>();
    QString notice;
    // The first exported frame goes along with the music. No encoder means failure, with the
    // reason in `error`; a notice accompanies an encoder that can be used, so the export goes on
    // after the warning.
    std::unique_ptr<FrameEncoder> encoder =
        makeAnimationEncoder(path, &error, music, chosen.from, &notice);
    if (!encoder) {
        m_prompts.error(error);
        return;
    }
    if (!notice.isEmpty()) {
        m_prompts.message(notice, QStringLiteral("Экспорт анимации"), Prompts::Icon::Warning);
    }
    // The file shows the scene as this window does: its picture and its grid colour.
    ExportSettings settings = chosen;
    settings.gridColor = m_document.renderer().GridColor;
    // The progress dialog takes over the encoder, so `encoder` is empty from here on.
    auto* progress = new ExportProgress(m_state, m_document.scene(), m_document.surface().picture(),
                                        settings, std::move(encoder), this);
    // Connected before start(), which can emit ended() at once. A cancelled export matches neither
    // branch and closes without a message.
    connect(progress, &ExportProgress::ended, this,
            [this, path, progress](ShowExport::State state, const QString& why) {
                // The signal comes from inside the dialog's own end(), so it must not be deleted
                // on the spot; deleteLater() waits until control is back in the event loop.
                progress->deleteLater();
                if (state == ShowExport::State::Done) {
                    m_prompts.message(QStringLiteral("Анимация записана в файл %1.").arg(path),
                                      QStringLiteral("Экспорт анимации"),
                                      Prompts::Icon::Information);
                } else if (state == ShowExport::State::Failed) {
                    m_prompts.error(why);
                }
            });
    progress->start();
}

void View::drawPreview() {
    // The preview always shows the size of the points on the surface.
    m_preview.clear();
    // The old dot has been cleared first, or a smaller size would be hidden under a larger one.
    // The image is 33 pixels wide, so the dot's centre is pixel 16.
    m_preview.dot(QPoint(PreviewPixels / 2, PreviewPixels / 2), m_document.scene().PointSize,
                  palette().color(QPalette::WindowText).rgb());
    Picture3->update();
}

// Carries state one way, from the document to the widgets. As it also answers the document's
// changed signal, it must not change the document itself.
void View::refresh() {
    const Scene& scene = m_document.scene();
    // Unsaved changes are marked as in the effects editor, with an asterisk after the name.
    setWindowTitle(m_document.isModified() ? m_document.title() + u'*' : m_document.title());
    const bool unlocked = !m_document.DrawLocked;
    for (int i = 0; i < Scene::Channels; ++i) {
        Label2[i]->setText(QString::number(scene.channels[i].PointCount));
        Picture2[i]->setColor(toRgb(scene.channels[i].BaseColor));
        // A disabled swatch gets no mouse events, so while drawing is locked neither the channel
        // nor its colour can be changed here.
        Picture2[i]->setEnabled(unlocked);
        Option1[i]->setEnabled(unlocked);
    }
    Option1[m_document.CurrentChanel]->setChecked(true);
    {
        // Only the user's movements of the slider repaint the scene.
        const QSignalBlocker quiet(Slider1);
        Slider1->setValue(scene.PointSize);
    }
    Slider1->setEnabled(unlocked);
    drawPreview();
    m_gridItem->setChecked(m_document.renderer().GridOn);
    Picture1->update();
}

void View::Rendering(const Frame& values) {
    m_document.renderer().Rendering(values);
    // update() only asks for a repaint and does nothing while the window is hidden; the renderer
    // has received the frame either way. The counts and controls do not depend on it, so a full
    // refresh() is not needed.
    Picture1->update();
}

void View::showPoints() {
    m_document.renderer().Redraw();
    Picture1->update();
}

void View::closeEvent(QCloseEvent* event) {
    // The scene lives until the program ends; its close box only hides it.
    event->ignore();
    hide();
}

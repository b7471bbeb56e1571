#include "Track.h"

#include "Artwork.h"
#include "BeatDragger.h"
#include "BeatTapper.h"
#include "CellGrid.h"
#include "ChildWindow.h"
#include "ColumnDragger.h"
#include "ControlBuilders.h"
#include "DragScope.h"
#include "Fonts.h"
#include "IndicatorBox.h"
#include "MainModule.h"
#include "Manager.h"
#include "ManagerListBox.h"
#include "MusicDocument.h"
#include "NumberText.h"
#include "PlayerWidgets.h"
#include "ProjectDocument.h"
#include "Prompts.h"
#include "ShowMusic.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// The inner size of the window: its height is fixed, its width has a minimum.
constexpr int InnerHeight = 2385;
constexpr int MinInnerWidth = 7770;
// Strip in twips at the right edge that resizeEvent keeps for the indicator boxes. At the minimum
// width the grid therefore ends at 7770 - 135 = 7635.
constexpr int RightMargin = 135;

QLabel* label(QWidget* parent, const char* name, const QRect& place, bool border) {
    QLabel* l = placedLabel(parent, name, place);
    l->setAlignment(Qt::AlignCenter);
    if (border) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    return l;
}

// Enter and move events derive from QDropEvent, so this one test serves all three stages of a
// drag.
bool fromManager(const QDropEvent* event) {
    return event->mimeData()->hasFormat(QLatin1String(ManagerEntryMime));
}

} // namespace

Track::Track(ProjectDocument& project, Prompts& prompts, Manager& manager,
             TrackPlayer::SceneProvider scene, QWidget* parent)
    : QWidget(parent), Timer1(new QTimer(this)), m_project(project), m_state(project.state()),
      m_prompts(prompts), m_manager(manager), m_cells(project.track()), m_scene(std::move(scene)),
      m_player(m_state, prompts, *Timer1, [this]() -> SceneTarget& { return m_scene(); }) {
    setObjectName(QStringLiteral("Track"));
    setWindowTitle(QStringLiteral("Трек"));

    MSFlexGrid1 = new CellGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(twipsRect(0, 0, 7695, 1335));
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(0);
    MSFlexGrid1->setSource(&m_cells);
    connect(MSFlexGrid1, &CellGrid::dragEntered, this,
            [this](QDragEnterEvent* event, int, int) { dragEnteredGrid(event); });
    // Once the entry is taken, the rest of the drag over the grid may end there, doing nothing.
    connect(MSFlexGrid1, &CellGrid::dragMoved, this, [](QDragMoveEvent* event, int, int) {
        if (fromManager(event)) {
            event->acceptProposedAction();
        }
    });
    connect(MSFlexGrid1, &CellGrid::dropped, this, [](QDropEvent* event, int, int) {
        if (fromManager(event)) {
            event->acceptProposedAction();
        }
    });
    // Shift+click spreads the choice over a run of columns, the part that can be looped.
    MSFlexGrid1->setRangeSelection(true);
    connect(MSFlexGrid1, &CellGrid::mousePressed, this, [this] { clickGrid(); });
    connect(MSFlexGrid1, &CellGrid::selectionChanged, this, &Track::chooseFromGrid);
    // The filter installed last sees an event first: a beat mark held keeps the pointer from
    // dragging its column as well.
    m_columnDragger = new ColumnDragger(
        *MSFlexGrid1, [this] { return m_dragger->holding(); },
        [this](int from, int before) { m_project.dragTo(from, before); }, this);
    MSFlexGrid1->viewport()->installEventFilter(m_columnDragger);
    m_dragger = new BeatDragger(
        *MSFlexGrid1, m_project.track(),
        [this](const std::vector<int>& beats) {
            m_cells.setBeats(beats);
            MSFlexGrid1->viewport()->update();
        },
        this);
    MSFlexGrid1->viewport()->installEventFilter(m_dragger);
    MSFlexGrid1->viewport()->installEventFilter(this);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(twipsRect(0, 1320, 4455, 735));
    cmdDelete =
        pictureButton<QToolButton>(Frame1, "cmdDelete", QStringLiteral("Удалить эффект с трека"),
                                   Artwork::removeGlyph(), twipsRect(120, 240, 375, 375));
    cmdLeft = pictureButton<QToolButton>(Frame1, "cmdLeft", QStringLiteral("Переместить влево"),
                                         Artwork::arrowGlyph(true), twipsRect(720, 240, 495, 375));
    cmdRight =
        pictureButton<QToolButton>(Frame1, "cmdRight", QStringLiteral("Переместить вправо"),
                                   Artwork::arrowGlyph(false), twipsRect(1320, 240, 495, 375));
    connect(cmdDelete, &QToolButton::clicked, this, &Track::deleteEffect);
    connect(cmdLeft, &QToolButton::clicked, this, &Track::moveLeft);
    connect(cmdRight, &QToolButton::clicked, this, &Track::moveRight);
    Label3 = label(Frame1, "Label3", twipsRect(1920, 120, 2415, 255), false);
    Label3->setFont(arialNarrow(8.25));
    // As wide as the name above it and centred where designed: the effect's place as times
    // beside its frame count needs the room.
    Label4 = label(Frame1, "Label4", twipsRect(1920, 360, 2415, 255), false);

    Label2 = label(this, "Label2", twipsRect(5160, 1440, 1095, 255), true);
    // A narrow face a size smaller keeps the longest track's counter whole in the designed box.
    Label2->setFont(arialNarrow(7.5));
    Command1[0] =
        pictureButton<QToolButton>(this, "Command1_0", QStringLiteral("Увеличить"),
                                   Artwork::zoomGlyph(true), twipsRect(6600, 1440, 300, 270));
    Command1[1] =
        pictureButton<QToolButton>(this, "Command1_1", QStringLiteral("Уменьшить"),
                                   Artwork::zoomGlyph(false), twipsRect(7320, 1440, 285, 270));
    for (int i = 0; i < 2; ++i) {
        connect(Command1[i], &QToolButton::clicked, this, [this, i] { zoom(i); });
    }
    Label1 = label(this, "Label1", twipsRect(6840, 1440, 495, 255), true);

    Picture1 = indicatorBoxes(this, 7680, 135, m_state.ChannelNames);
    buildPlayer();

    // Window creation.
    MSFlexGrid1->setRowHeight(1, twips(750));
    m_project.resetZoom();
    setFixedHeight(twips(InnerHeight));
    setMinimumWidth(twips(MinInnerWidth));
    resize(twips(MinInnerWidth), twips(InnerHeight));
    showModel(Total::Show);

    connect(&m_project, &ProjectDocument::trackAdded, this, &Track::showAdded);
    connect(&m_project, &ProjectDocument::trackRemoved, this, [this] { showModel(Total::Show); });
    connect(&m_project, &ProjectDocument::trackMoved, this, [this] { showModel(Total::Keep); });
    connect(&m_project, &ProjectDocument::zoomChanged, this, [this] { showModel(Total::Keep); });
    connect(&m_project, &ProjectDocument::columnShown, this,
            [this] { showModel(Total::Keep, false); });
    connect(&m_project, &ProjectDocument::projectReplaced, this,
            [this] { showModel(Total::Show); });
}

void Track::setMusic(const MusicDocument& music) {
    m_music->setDocument(music);
    m_tapper->setDocument(m_project);
    m_dragger->setDocument(m_project);
    const auto drawn = [this, &music] {
        m_cells.setMusic(music.waveform(), music.music() ? music.music()->offsetMs : 0,
                         music.beats(), music.bars());
        MSFlexGrid1->viewport()->update();
    };
    connect(&music, &MusicDocument::musicChanged, this, drawn);
    connect(&music, &MusicDocument::waveformReady, this, drawn);
    connect(&music, &MusicDocument::beatsChanged, this, drawn);
    drawn();
}

const TrackModel& Track::model() const {
    return m_project.track();
}

void Track::buildPlayer() {
    cmdPlay = new QToolButton(this);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    cmdPlay->setIcon(Artwork::playGlyph());
    cmdPlay->setGeometry(twipsRect(4560, 1440, 495, 495));
    connect(cmdPlay, &QToolButton::clicked, this, &Track::play);

    cmdPlayFrom = new QPushButton(QStringLiteral("Воспроизвести с выбранного"), this);
    cmdPlayFrom->setObjectName(QStringLiteral("cmdPlayFrom"));
    cmdPlayFrom->setFont(arialNarrow(8.25));
    cmdPlayFrom->setGeometry(twipsRect(120, 2085, 2160, 285));
    connect(cmdPlayFrom, &QPushButton::clicked, this, &Track::playFromSelected);
    chkLoop = new QCheckBox(QStringLiteral("Зациклить часть"), this);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    chkLoop->setFont(arialNarrow(8.25));
    chkLoop->setToolTip(QStringLiteral("Выбранные эффекты (Shift+щелчок) играют снова и снова"));
    chkLoop->setGeometry(twipsRect(2400, 2100, 1935, 255));

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setToolTip(QStringLiteral("Скорость воспроизведения"));
    Slider1->setGeometry(twipsRect(5280, 1800, 735, 225));
    Slider1->setRange(50, 200);
    Slider1->setValue(100);
    Slider1->setSingleStep(50);
    Slider1->setPageStep(50);
    Slider1->setTickInterval(50);
    Slider1->setTickPosition(QSlider::TicksBelow);
    // Every change counts, from the keyboard as well as from the mouse.
    connect(Slider1, &QSlider::valueChanged, &m_player, &TrackPlayer::setInterval);
    // The track has no label for the speed: its tooltip tells the value, and so does a tip over
    // the thumb while it is dragged.
    const auto showSpeed = [this](int ms) {
        Slider1->setToolTip(QStringLiteral("Скорость воспроизведения: %1 мс").arg(ms));
    };
    showSpeed(Slider1->value());
    connect(Slider1, &QSlider::valueChanged, this, showSpeed);
    connect(Slider1, &QSlider::sliderMoved, this, [this](int ms) {
        QToolTip::showText(Slider1->mapToGlobal(QPoint(0, Slider1->height())),
                           QStringLiteral("%1 мс").arg(ms), Slider1);
    });

    Check1 = new QCheckBox(QStringLiteral("Вывод на сцену"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(arialNarrow(8.25));
    Check1->setGeometry(twipsRect(6240, 1800, 1335, 255));
    connect(Check1, &QCheckBox::toggled, &m_player, &TrackPlayer::setShowOnScene);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    m_music = new ShowMusic(this, twipsRect(6240, 2040, 1335, 255), m_prompts);
    m_tapper = new BeatTapper(this, twipsRect(4440, 1980, 735, 300), m_music->player());
    connect(Slider1, &QSlider::valueChanged, m_music, &ShowMusic::setInterval);
    connect(&m_player, &TrackPlayer::frameShown, m_music,
            [this] { m_music->frameShown(m_player.FramesShown()); });
    connect(&m_player, &TrackPlayer::playingChanged, m_music, [this](bool playing) {
        if (!playing) {
            m_music->stop();
        }
    });

    connect(&m_player, &TrackPlayer::playingChanged, this, [this](bool playing) {
        showPlayButton(cmdPlay, m_state.AppFolder, playing, QStringLiteral("Воспроизвести"),
                       QStringLiteral("Остановить"));
    });
    connect(&m_player, &TrackPlayer::frameShown, this, &Track::showFrame);
    connect(&m_player, &TrackPlayer::sceneWanted, this, &Track::sceneWanted);
}

void Track::showFrame() {
    paintIndicatorBoxes(Picture1, m_player.boxColours());
    Label2->setText(m_player.counterText());
    Label2->setToolTip(
        QStringLiteral("Время: %1 из %2")
            .arg(trackTimeText(m_player.FramesShown() - 1), trackTimeText(m_state.TrackFrames)));
}

void Track::play() {
    if (m_player.Playing()) {
        m_player.stop();
    } else {
        startPart(chkLoop->isChecked() ? model().run().first : 0);
    }
}

void Track::playFromSelected() {
    m_player.stop();
    startPart(std::max(model().run().first, 0));
}

void Track::startPart(int first) {
    const std::pair<int, int> run = model().run();
    m_player.start(chkLoop->isChecked() ? TrackPlayer::Part{run.first, run.second, true}
                                        : TrackPlayer::Part{first});
}

void Track::chooseFromGrid() {
    m_project.click(MSFlexGrid1->Col());
    m_project.setCorner(MSFlexGrid1->ColSel());
}

bool Track::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const GridGeometry::Cell cell = MSFlexGrid1->cellAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && cell.row == 1 && cell.col >= 0 &&
            cell.col < MSFlexGrid1->Cols()) {
            MSFlexGrid1->setCol(cell.col);
            playFromSelected();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QRect Track::designGeometry() {
    // The frame around the inner size adds its border and title bar.
    return twipsRect(4965, 1365, 7890, 2750);
}

void Track::showModel(Total total, bool setCurrent) {
    {
        // Changing the columns could make the grid announce a new selection. That would go to the
        // document as if the user had chosen it, and its answer could lead back into this method.
        const QSignalBlocker block(MSFlexGrid1);
        const std::vector<TrackColumn>& columns = model().columns();
        MSFlexGrid1->setCols(static_cast<int>(columns.size()));
        for (size_t c = 0; c < columns.size(); ++c) {
            MSFlexGrid1->setColWidth(static_cast<int>(c), twips(columns[c].width));
        }
        // A negative current column means that there is none, and the grid's own column is then
        // left alone.
        if (setCurrent && model().current() >= 0) {
            MSFlexGrid1->setCol(model().current());
        }
    }
    MSFlexGrid1->updateAll();
    Label1->setText(model().zoomText);
    if (total == Total::Show) {
        Label2->setText(model().totalText);
    }
    Label3->setText(model().nameText);
    Label4->setText(model().positionText);
}

// showModel comes first because the grid must already have the new column before it can scroll to
// it.
void Track::showAdded(int column) {
    showModel(Total::Show);
    MSFlexGrid1->setLeftCol(column);
}

void Track::dragEnteredGrid(QDragEnterEvent* event) {
    if (!fromManager(event) || !m_state.DragArmed) {
        return;
    }
    const TrackModel::DropResult result = m_project.drop(m_manager.selectedLine());
    m_manager.disarm();
    if (result == TrackModel::DropResult::Full) {
        // Refused, and told only once the drag is over: a message box opened inside the drag
        // would run its modal loop inside the platform's drag.
        event->ignore();
        DragScope::afterDrag([track = QPointer<Track>(this)] {
            if (track) {
                track->m_prompts.error(
                    QStringLiteral("На треке уже %1: больше добавить нельзя.")
                        .arg(countText(MainModule::MaxListEntries, CountUnit::Effect)));
            }
        });
        return;
    }
    event->acceptProposedAction();
}

void Track::clickGrid() {
    chooseFromGrid();
}

void Track::deleteEffect() {
    m_project.deleteCurrent();
}

void Track::moveLeft() {
    m_project.moveLeft();
}

void Track::moveRight() {
    m_project.moveRight();
}

void Track::zoom(int i) {
    m_project.zoom(i);
}

// The height is fixed, so only the width matters: the boxes keep their y and move to the right
// margin, and the grid takes all the width before them.
void Track::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int left = width() - twips(RightMargin);
    for (QLabel* box : Picture1) {
        box->move(left, box->y());
    }
    MSFlexGrid1->resize(left, MSFlexGrid1->height());
}

void Track::closeEvent(QCloseEvent* event) {
    hideInsteadOfClose(*this, event, m_state.AppClosing);
}

#include "MDIForm1.h"

#include "AudioFile.h"
#include "BeatTapper.h"
#include "BusyGuard.h"
#include "ChannelNamesDialog.h"
#include "ChildWindow.h"
#include "DocumentFileFlow.h"
#include "EffEditor.h"
#include "MainModule.h"
#include "Manager.h"
#include "MusicDialog.h"
#include "MusicSync.h"
#include "MusicText.h"
#include "PortIo.h"
#include "Prompts.h"
#include "RecentMenu.h"
#include "Registry.h"
#include "RememberedPlace.h"
#include "RigDocument.h"
#include "ScheduleDialog.h"
#include "ScheduleFile.h"
#include "Track.h"
#include "Twips.h"
#include "UndoActions.h"
#include "View.h"
#include "WindowPlaces.h"
#include "frmAbout.h"
#include "frmNewProject.h"
#include "frmPortSetup.h"
#include "frmProshivka.h"
#include "frmRigTransmission.h"
#include "frmTransmission.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace {
const QString ProjectFilter = QStringLiteral("Проекты *.prj|*.prj");
// Opening, saving and the recent files in the menu must all use this same key, or the menu would
// not list what the other two add.
const QString RecentKind = QStringLiteral("projects");
// The main window's name, the project's owner as the history's title says.
const QString AppTitle = QStringLiteral("Lumivor");
} // namespace

MDIForm1::MDIForm1(MainModule& state, Prompts& prompts, PortIo& port, Registry& registry,
                   QWidget* parent)
    : QMainWindow(parent), m_state(state), m_prompts(prompts), m_port(port), m_registry(registry),
      m_showModal([](QDialog& dialog) {
          dialog.setWindowModality(Qt::ApplicationModal);
          dialog.show();
      }),
      m_project(state) {
    setObjectName(QStringLiteral("MDIForm1"));
    showCaption();
    connect(&m_project, &ProjectDocument::fileNameChanged, this, &MDIForm1::showCaption);
    // The first file dialog of each kind opens beside the project.
    connect(&m_project, &ProjectDocument::fileNameChanged, this,
            [this] { m_prompts.setProjectFile(m_project.fileName()); });
    connect(&m_project, &Document::cleanChanged, this, &MDIForm1::showCaption);
    connect(&m_project, &Document::stepsChanged, this, &MDIForm1::showCaption);
    m_project.wantWaveforms();
    follow(this, m_project, AppTitle);
    setActive(this);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    buildMenus();
    lblTrackLength = new QLabel(this);
    lblTrackLength->setObjectName(QStringLiteral("lblTrackLength"));
    statusBar()->addPermanentWidget(lblTrackLength);
    const auto showTrackLength = [this] {
        lblTrackLength->setText(QStringLiteral("Трек %1").arg(
            musicLengthText(qint64(m_state.TrackFrames) * MusicSync::NormalIntervalMs)));
    };
    showTrackLength();
    connect(&m_project, &ProjectDocument::trackAdded, this, showTrackLength);
    connect(&m_project, &ProjectDocument::trackRemoved, this, showTrackLength);
    connect(&m_project, &ProjectDocument::projectReplaced, this, showTrackLength);

    // Start-up, in this order.
    m_manager = new Manager(m_project, m_prompts);
    QMdiSubWindow* managerFrame = addChild(m_manager, Manager::designGeometry(), true);
    managerFrame->show();
    m_track =
        new Track(m_project, m_prompts, *m_manager, [this]() -> SceneTarget& { return view(); });
    connect(m_track, &Track::sceneWanted, this, &MDIForm1::showSceneEditor);
    QMdiSubWindow* trackFrame = addChild(m_track, Track::designGeometry(), false);
    trackFrame->show();
    m_track->setMusic(m_project.music());
    placeAtFirstStart();
    rememberPlaceOf(this, objectName(), screen()->availableGeometry(), FrameReserve);
    const QRect inside(QPoint(0, 0), geometry().size());
    rememberPlaceOf(managerFrame, m_manager->objectName(), inside, QSize(0, 0));
    rememberPlaceOf(trackFrame, m_track->objectName(), inside, QSize(0, 0));
    m_state.AppClosing = false;
    m_state.AppFolder = findAppFolder(QCoreApplication::applicationDirPath());
    m_state.PortDriverReady = m_port.InitializeWinIo();
    m_state.LptBase = 0x378;
    m_state.ComPort = 1;
}

MDIForm1::~MDIForm1() {
    // The background work first: nothing may report to a window half taken down.
    m_project.shutDownMusic();
    // The two editors are created without a parent, so the loop below would not reach them.
    // Deleting the effects editor runs its destroyed handler, which calls setActive; with the
    // history gone first, that handler finds m_history null and leaves it alone.
    delete m_history;
    delete m_view;
    delete m_effEditor;
    // The windows and dialogs below this one hold the documents and settings that are members
    // here, and the members go before Qt's own destructor takes the children down. A child taken
    // down then can still hear of a focus change (a menu that closes hands the focus on, and the
    // music dialog's offset reports itself finished), so the children go first.
    while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A deleted widget leaves its parent's list, so each search starts afresh and gives the
        // next child, or null when none is left. No list is held that could go stale if one child
        // takes another with it.
        delete child;
    }
}

// The filter installed here is what brings the window's activation to eventFilter. A window that
// is destroyed before this one must also be taken out of m_documents, as the effects editor's
// destroyed handler does.
void MDIForm1::follow(QWidget* window, Document& document, const QString& name) {
    m_documents.insert(window, Followed{&document, name});
    window->installEventFilter(this);
}

// An unregistered window gives an empty entry, and the active document becomes null. Before the
// history window exists the choice is only stored; showHistory calls this again once it has built
// one.
void MDIForm1::setActive(QWidget* window) {
    const Followed followed = m_documents.value(window);
    m_active = followed.document;
    m_activeWindow = window;
    if (m_history) {
        m_history->setDocument(m_active, followed.name);
    }
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // A window on its way out may still be told of activation after its document is gone.
        if (m_documents.value(watched).document) {
            // The cast holds because follow, which fills m_documents, takes only widgets.
            setActive(static_cast<QWidget*>(watched));
        }
    }
    // The event is not swallowed here, so the window still handles its own activation.
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::showHistory() {
    if (!m_history) {
        m_history = new frmHistory(this);
        // Hands the new history window the document that became active before it existed.
        setActive(m_activeWindow);
    }
    // A history window already on screen stays where the user put it and is only raised.
    if (!m_history->isVisible()) {
        // Beside the window whose history it is, and never over that window's menu or close box.
        QWidget* owner = m_activeWindow ? m_activeWindow.data() : this;
        const QRect frame = framedPlace(owner->frameGeometry(), owner->geometry());
        // The height to keep clear is the title bar plus everything down to the menu bar's lower
        // edge. With the frame's top at 100, the contents' top at 130 and a menu bar 22 high at
        // the top of the window, it is 30 + 22 = 52.
        int clearTop = owner->geometry().top() - frame.top();
        if (const QMenuBar* bar = owner->findChild<QMenuBar*>()) {
            clearTop += bar->mapTo(owner, QPoint(0, bar->height())).y();
        }
        const QRect place =
            placeByOwner(frame, clearTop, m_history->size(), owner->screen()->availableGeometry());
        m_history->move(place.topLeft());
        m_history->resize(place.size());
    }
    m_history->show();
    m_history->raise();
}

// Takes the frame's title and object name from the child, so the child must have set both before
// it is added.
QMdiSubWindow* MDIForm1::addChild(QWidget* child, const QRect& place, bool fixedSize) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* frame = m_mdi->addSubWindow(child, flags);
    frame->setObjectName(child->objectName() + QStringLiteral("Frame"));
    frame->setWindowTitle(child->windowTitle());
    // The main window owns the child for the whole run; closing the frame must never free it.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setGeometry(place);
    if (fixedSize) {
        // The design's size is the frame's; where this style's borders and title take more than
        // the design's did, the frame grows by that much rather than cut the child's controls.
        const QMargins chrome = frame->contentsMargins();
        const QRect controls = child->childrenRect();
        // right() and bottom() name the last pixel inside, hence the 1 added to each. Controls
        // ending at 199 with borders of 4 on both sides need 199 + 1 + 8 = 208; expandedTo then
        // takes the larger of design and need for width and height separately.
        const QSize room(controls.right() + 1 + chrome.left() + chrome.right(),
                         controls.bottom() + 1 + chrome.top() + chrome.bottom());
        frame->setFixedSize(place.size().expandedTo(room));
    } else if (child->minimumHeight() == child->maximumHeight()) {
        // A child of fixed height keeps its frame at that height too, or dragging the frame's
        // edge would open an empty band below the child; where the frame's title bar is taller
        // than the design's, the frame grows by that much rather than cut the child.
        frame->setFixedHeight(std::max(place.height(), frame->minimumSizeHint().height()));
    }
    return frame;
}

void MDIForm1::placeAtFirstStart() {
    // Starts null, and uniting a null rectangle with a frame's gives just that frame's, so the
    // first frame needs no special case.
    QRect children;
    for (const QMdiSubWindow* frame : m_mdi->subWindowList()) {
        children |= frame->geometry();
    }
    const int border = 2 * m_mdi->frameWidth();
    // The width covers the right-most frame and the area's border on both sides: frames reaching
    // 699 with a border 1 wide need 699 + 1 + 2 = 702. The height also has to make room for the
    // menu bar, so the menus must be built before this runs.
    const QSize needed(children.right() + 1 + border,
                       menuBar()->sizeHint().height() + children.bottom() + 1 + border);
    setGeometry(
        mainWindowPlace(twipsRect(60, 630, 11010, 6900), needed, screen()->availableGeometry()));
}

// The connection is tied to this window, so an action that captures `this` cannot run after the
// window is gone. The item is returned for callers that go on to make it checkable or give it a
// shortcut.
QAction* MDIForm1::addItem(QMenu* menu, const char* name, const QString& caption,
                           const std::function<void()>& action) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    connect(item, &QAction::triggered, this, action);
    return item;
}

void MDIForm1::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, "mnuNewProject", QStringLiteral("Новый проект"), [this] { showNewProject(); });
    addItem(file, "mnuOpen", QStringLiteral("Открыть проект"), [this] { OpenProject(); });
    addItem(file, "mnuSave", QStringLiteral("Сохранить проект"), [this] { SaveProject(); });
    addItem(file, "mnuMusic", QStringLiteral("Музыка…"),
            [this] { showDialog(new MusicDialog(m_project, m_prompts, this)); });
    QMenu* exportMenu = file->addMenu(QStringLiteral("Экспортировать"));
    exportMenu->setObjectName(QStringLiteral("mnuExport"));
    addItem(exportMenu, "mnuTransmission", QStringLiteral("Трансляция"), [this] {
        showKeptDialog(m_transmission, [this] {
            auto* dialog = new frmTransmission(m_state, m_prompts, m_port, this);
            dialog->setMusic(m_project.music());
            dialog->setTrack(m_project.track());
            // The scene, where it is open, shows which lamps the channel test lights.
            connect(dialog, &frmTransmission::channelTestLit, this,
                    [this](const FrameValues& values) {
                        if (m_view) {
                            m_view->Rendering(values);
                        }
                    });
            connect(dialog, &frmTransmission::channelTestEnded, this, [this] {
                if (m_view) {
                    m_view->showPoints();
                }
            });
            return dialog;
        });
    });
    addItem(exportMenu, "mnuRigTransmission", QStringLiteral("Трансляция показа…"),
            [this] { showRigTransmission(); });
    addItem(exportMenu, "mnuProgMem", QStringLiteral("Прошивка"),
            [this] { showDialog(new frmProshivka(m_state, m_prompts, this)); });
    QAction* exit = addItem(file, "mnuExit", QStringLiteral("Выход"), [this] { exitFromMenu(); });
    addRecentFiles(file, exit, RecentKind, m_prompts, [this](const QString& path) {
        if (settleProject(QStringLiteral("Открыть проект"))) {
            openProjectFile(path);
        }
    });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(undoAction(m_project, edit));
    edit->addAction(redoAction(m_project, edit));
    edit->addAction(historyAction(edit, [this] { showHistory(); }));
    QMenu* beats = edit->addMenu(QStringLiteral("Удары"));
    beats->setObjectName(QStringLiteral("mnuBeats"));
    QAction* findBeats = addItem(beats, "mnuFindBeats", QStringLiteral("Найти удары"),
                                 [this] { m_project.findBeats(); });
    QAction* clearBeats = addItem(beats, "mnuClearBeats", QStringLiteral("Очистить удары"),
                                  [this] { m_project.clearBeats(); });
    // Marks are the music's: without music there is nothing to find or clear.
    const auto showBeatItems = [this, findBeats, clearBeats] {
        const bool music = m_project.music().music().has_value();
        findBeats->setEnabled(music);
        clearBeats->setEnabled(music);
    };
    connect(&m_project.music(), &MusicDocument::musicChanged, this, showBeatItems);
    showBeatItems();
    QAction* tapping = addItem(beats, "mnuTapBeats", QStringLiteral("Отмечать удары"), [] {});
    tapping->setCheckable(true);
    connect(tapping, &QAction::toggled, this,
            [this](bool on) { m_track->m_tapper->setTapping(on); });

    QMenu* show = menuBar()->addMenu(QStringLiteral("Показать"));
    show->setObjectName(QStringLiteral("mnuShow"));
    addItem(show, "mnuShowManager", QStringLiteral("Мэнеджер Эффектов"),
            [this] { showChildWindow(*m_manager); });
    addItem(show, "mnuShowTrack", QStringLiteral("Трек"), [this] { showChildWindow(*m_track); });
    addItem(show, "mnuShowEffectsEditor", QStringLiteral("Редактор Эффектов"),
            [this] { showEffectsEditor(); });
    addItem(show, "mnuShowSceneEditor", QStringLiteral("Редактор Сцен"),
            [this] { showSceneEditor(); });

    QMenu* setups = menuBar()->addMenu(QStringLiteral("Настройки"));
    setups->setObjectName(QStringLiteral("mnuSetups"));
    addItem(setups, "mnuSystemSetup", QStringLiteral("Системные установки"),
            [this] { showDialog(new frmPortSetup(m_state, m_prompts, m_port, this)); });
    addItem(setups, "mnuChannels", QStringLiteral("Каналы…"),
            [this] { showDialog(new ChannelNamesDialog(m_project, this)); });
    addItem(setups, "mnuSchedule", QStringLiteral("Расписание…"),
            [this] { showDialog(new ScheduleDialog(m_prompts, defaultSchedulePath(), this)); });

    QMenu* info = menuBar()->addMenu(QStringLiteral("Инфо"));
    info->setObjectName(QStringLiteral("mnuInfo"));
    addItem(info, "mnuProject", QStringLiteral("Проект"), [this] {
        showProjectInfo();
    })->setShortcut(QKeySequence(Qt::Key_F1));
    addItem(info, "mnuAbout", QStringLiteral("О программе"),
            [this] { showDialog(new frmAbout(m_prompts, m_registry, this)); });
}

void MDIForm1::showRigTransmission() {
    const QString path = m_prompts.openFile(QStringLiteral("Показ *.rig|*.rig"));
    if (path.isEmpty()) {
        return;
    }
    // Opened for this showing alone, beside the project of the window, which it leaves as it is.
    auto rig = std::make_unique<RigDocument>();
    QString error;
    std::optional<RigOutputs> outputs;
    if (rig->open(path, &error)) {
        outputs = rigOutputs(*rig, &error);
    }
    if (!outputs) {
        m_prompts.error(error);
        return;
    }
    showDialog(
        new frmRigTransmission(std::move(rig), std::move(*outputs), m_prompts, m_port, this));
}

void MDIForm1::showDialog(QDialog* dialog) {
    // These dialogs are built afresh at every showing and freed when they are done.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Covers the ways a dialog can finish by being hidden, while the attribute above covers
    // closing. The deletion waits for the event loop, so the dialog's own handler can return
    // first, and asking for it twice does no harm.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    m_showModal(*dialog);
}

namespace {
// Ends a kept dialog when its close box is used: the dialog's own close handling runs first, and
// the next showing builds it afresh.
class EndOnCloseBox : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the dialog handle the close itself, and deleteLater puts the deletion
    // off until that is over. The QPointer that kept the dialog then turns null, which is how
    // showKeptDialog knows to build another.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            watched->deleteLater();
        }
        return false;
    }
};
} // namespace

void MDIForm1::endOnCloseBox(QDialog* dialog) {
    // The dialog is the filter's parent, so the two are freed together.
    dialog->installEventFilter(new EndOnCloseBox(dialog));
}

View& MDIForm1::view() {
    if (!m_view) {
        m_view = new View(m_state, m_prompts);
        m_view->setMusic(m_project.music());
        // Beside the main window, so that neither hides the other at the first showing.
        m_view->move(placeBeside(framedPlace(frameGeometry(), geometry()), m_view->size(),
                                 screen()->availableGeometry()));
        rememberPlaceOf(m_view, m_view->objectName(), screen()->availableGeometry(), FrameReserve);
        follow(m_view, m_view->document(), SceneDocument::Title);
        watchScene();
        connect(m_view, &View::historyWanted, this, &MDIForm1::showHistory);
        connect(&m_project, &ProjectDocument::channelNamesChanged, m_view,
                &View::channelNamesChanged);
    }
    return *m_view;
}

void MDIForm1::showEffectsEditor() {
    if (!m_effEditor) {
        m_effEditor =
            new EffEditor(m_state, m_prompts, [this]() -> SceneTarget& { return view(); });
        m_effEditor->setMusic(m_project.music());
        connect(m_effEditor, &EffEditor::sceneWanted, this, &MDIForm1::showSceneEditor);
        rememberPlaceOf(m_effEditor, m_effEditor->objectName(), screen()->availableGeometry(),
                        FrameReserve);
        watchEffect();
        connect(m_effEditor, &EffEditor::historyWanted, this, &MDIForm1::showHistory);
        connect(&m_project, &ProjectDocument::channelNamesChanged, m_effEditor,
                &EffEditor::channelNamesChanged);
        follow(m_effEditor, m_effEditor->document(), EffEditor::Title);
        // The effect's history goes with the editor; the project's takes its place.
        connect(m_effEditor, &QObject::destroyed, this, [this](QObject* editor) {
            m_documents.remove(editor);
            setActive(this);
        });
    }
    m_effEditor->show();
    m_effEditor->raise();
    m_effEditor->activateWindow();
}

void MDIForm1::openEffectFile(const QString& path) {
    // Showing comes first because it makes sure that m_effEditor is not null.
    showEffectsEditor();
    m_effEditor->openEffectFile(path);
}

void MDIForm1::showSceneEditor() {
    View& v = view();
    v.show();
    v.raise();
    v.activateWindow();
}

// Only the file's name is shown, without its folder. A changed project that has no file yet gives
// "Lumivor*".
void MDIForm1::showCaption() {
    const QString& file = m_project.fileName();
    QString caption = QStringLiteral("Lumivor");
    if (!file.isEmpty()) {
        caption += QStringLiteral(" — ") + QFileInfo(file).fileName();
    }
    setWindowTitle(m_project.isModified() ? caption + u'*' : caption);
}

void MDIForm1::showProjectInfo() {
    m_prompts.message(projectInfoText(m_state.ProjectType), QStringLiteral("О проекте"),
                      Prompts::Icon::Information);
}

// Replaces the project at once and asks nothing; showNewProject settles the old one before its
// dialog can lead here.
void MDIForm1::NewProject(uint8_t type) {
    m_project.newProject(type);
}

// Gives true without a question when the project is unchanged. Callers must stop on false, since
// the project in memory is still wanted.
bool MDIForm1::settleProject(const QString& title) {
    return !m_state.ProjectDirty ||
           m_prompts.settleChanges(QStringLiteral("Сохранить проект?"), title,
                                   [this] { return SaveProject(); });
}

void MDIForm1::showNewProject() {
    if (!settleProject(QStringLiteral("Новый проект"))) {
        return;
    }
    // This returns while the dialog is still open; the new project is made later, when the dialog
    // calls back with a type.
    showKeptDialog(m_newProject, [this] {
        return new frmNewProject([this](uint8_t type) { NewProject(type); }, this);
    });
}

void MDIForm1::OpenProject() {
    if (!settleProject(QStringLiteral("Открыть проект"))) {
        return;
    }
    const QString path = m_prompts.openFile(ProjectFilter);
    if (!path.isEmpty()) {
        openProjectFile(path);
    }
}

bool MDIForm1::openProjectFile(const QString& path) {
    QString notice;
    if (!DocumentFileFlow(m_prompts, ProjectFilter, RecentKind)
             .open(path, [&](const QString& file, QString* error) {
                 return m_project.open(file, error, &notice);
             })) {
        return false;
    }
    if (!notice.isEmpty()) {
        m_prompts.error(notice);
        return true;
    }
    // Music that is there but cannot be read is told once, now, with the reason `lumivor info`
    // gives; the project keeps it, and the windows show it as unreadable.
    const std::optional<ProjectMusic>& music = m_project.music().music();
    if (music && !m_project.musicMissing()) {
        QString error;
        bool readable = false;
        {
            const BusyGuard busy;
            readable = readAudioInfo(music->file, &error).has_value();
        }
        if (!readable) {
            m_prompts.error(error);
        }
    }
    return true;
}

bool MDIForm1::SaveProject() {
    return DocumentFileFlow(m_prompts, ProjectFilter, RecentKind)
        .save(m_project.fileName(),
              [this](const QString& path, QString* error) { return m_project.save(path, error); });
}

void MDIForm1::exitFromMenu() {
    if (m_prompts.askYesNo(QStringLiteral("Хотите выйти?"), QStringLiteral("Выход"))) {
        // close() leads to closeEvent, so the questions about unsaved work still follow this one.
        close();
    }
}

// Asks in turn about the project, the effect and the scene, and the first refusal ends it. Nothing
// is closed here, so a refusal at the last question leaves every window standing, though what was
// saved on the way stays saved. An editor that does not exist counts as settled.
bool MDIForm1::settleEverything() {
    if (!settleProject(QStringLiteral("Выход"))) {
        return false;
    }
    if (m_effEditor && !m_effEditor->settleChanges()) {
        return false;
    }
    return !m_view || m_view->settleChanges();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    // A further close event after the first accepted one must neither ask again nor repeat the
    // shutdown below.
    if (m_closed) {
        event->accept();
        return;
    }
    // Отмена in any of the questions keeps the program running with everything as it was.
    if (!settleEverything()) {
        event->ignore();
        return;
    }
    event->accept();
    m_closed = true;
    // Set before any window below is closed, so that code running during their closing can already
    // see it.
    m_state.AppClosing = true;
    // The destructor calls this too, since a window may be destroyed without being closed; it has
    // to bear a second call.
    m_project.shutDownMusic();
    // The frames are not deleted on closing, as addChild sets, so m_manager and m_track stay valid
    // until the destructor.
    m_mdi->closeAllSubWindows();
    if (m_view) {
        // The scene editor is only hidden; it is kept until the destructor deletes it.
        m_view->hide();
    }
    if (m_effEditor) {
        m_effEditor->close();
    }
    if (m_history) {
        m_history->close();
    }
    m_port.ShutdownWinIo();
}

#pragma once

#include "EffEditor.h"
#include "MusicDocument.h"
#include "ProjectDocument.h"
#include "View.h"
#include "frmHistory.h"
#include "frmNewProject.h"
#include "frmTransmission.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

struct MainModule;
class Prompts;
class PortIo;
class Registry;
class Manager;
class Track;
class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class Recovery;
struct RecoveryCopy;

// The main window: the frame of the program, its menu, the manager and the track inside it, and
// the start-up and closing of the whole program.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    MDIForm1(MainModule& state, Prompts& prompts, PortIo& port, Registry& registry,
             QWidget* parent = nullptr);
    ~MDIForm1() override;

    // How modal dialogs are shown; tests replace it to look at the dialog instead.
    using ShowModal = std::function<void(QDialog&)>;
    void setShowModal(ShowModal show) { m_showModal = std::move(show); }

    ProjectDocument& project() { return m_project; }
    const MusicDocument& music() const { return m_project.music(); }
    Manager& manager() const { return *m_manager; }
    Track& track() const { return *m_track; }
    // The track's length in minutes and seconds, in the status line.
    QLabel* lblTrackLength = nullptr;
    // The scene editor, created when first used and kept until the end.
    View& view();
    // The effects editor, created when first shown; null while it is closed.
    EffEditor* effEditor() const { return m_effEditor; }

    // The document whose history «История» shows: the project's, the effect's or the scene's,
    // that of the window last activated among the three.
    Document* activeDocument() const { return m_active; }
    // «Правка» → «История», kept once shown; null before.
    frmHistory* history() const { return m_history; }
    void showHistory();

    void NewProject(uint8_t type);
    // «Новый проект» and «Открыть проект» ask first whether to save a changed project.
    void showNewProject();
    void OpenProject();
    // Gives whether the project was written.
    bool SaveProject();
    // Opens the project stored at `path`; a file that cannot be read or is damaged is reported
    // and leaves the project in memory as it was.
    bool openProjectFile(const QString& path);

    void showEffectsEditor();
    // Shows the effects editor with that effect file open (a damaged file is reported there).
    void openEffectFile(const QString& path);
    void showSceneEditor();
    void showProjectInfo();
    // «Lumivor — demo.prj», with a «*» while the project is changed.
    void showCaption();
    // Keeps copies of the unsaved work of the project and the effects editor in `recovery`.
    void setRecovery(Recovery& recovery);
    // Offers, modal over this window, the work that a run which did not end cleanly left.
    void offerRecovery();

    // "Выход" in the menu: asks, then leaves through the same closing steps as the close box.
    void exitFromMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The active document follows the document windows as they become active.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     const std::function<void()>& action);
    QMdiSubWindow* addChild(QWidget* child, const QRect& place, bool fixedSize);
    // Large enough to hold the child windows at their design places, on the screen.
    void placeAtFirstStart();
    // Dialogs whose OK, Cancel or "Закрыть" only hide them, so that the next showing finds them as
    // they were left; their close box ends them.
    template <typename Dialog, typename Make>
    void showKeptDialog(QPointer<Dialog>& kept, Make make) {
        if (!kept) {
            kept = make();
            endOnCloseBox(kept);
        }
        m_showModal(*kept);
    }
    static void endOnCloseBox(QDialog* dialog);
    void watchEffect();
    void watchScene();
    bool restoreCopy(const RecoveryCopy& copy, const QByteArray& bytes, QString* error);
    void showDialog(QDialog* dialog);
    // Asks for a show of several projects and opens it, read-only, in its transmission window.
    void showRigTransmission();
    // The question before a changed project would be replaced or left; gives whether to go on.
    bool settleProject(const QString& title);
    // Every question of closing, project, effect and scene; gives whether to close.
    bool settleEverything();
    // A document window is followed: its document becomes active whenever it is activated.
    // `name` is the window's as the history's title gives it.
    void follow(QWidget* window, Document& document, const QString& name);
    void setActive(QWidget* window);

    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
    Registry& m_registry;
    ShowModal m_showModal;
    ProjectDocument m_project;
    QPointer<Document> m_active;
    QPointer<QWidget> m_activeWindow; // the window m_active belongs to
    QPointer<frmHistory> m_history;
    struct Followed {
        QPointer<Document> document;
        QString name;
    };
    QHash<const QObject*, Followed> m_documents; // each document window's document
    QMdiArea* m_mdi = nullptr;
    Manager* m_manager = nullptr;
    Track* m_track = nullptr;
    QPointer<EffEditor> m_effEditor;
    QPointer<View> m_view;
    QPointer<frmNewProject> m_newProject;
    QPointer<frmTransmission> m_transmission;
    Recovery* m_recovery = nullptr;
    bool m_closed = false;
};

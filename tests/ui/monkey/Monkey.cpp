// A monkey in the windows: from the main window with a copy of the demo show open, a long seeded
// random sequence of clicks, menu items, keys, drags from the manager to the track and resizes,
// every prompt answered at random. It stops at the first shared state that breaks an invariant;
// a crash or a sanitizer report ends the process on its own.
//
// Usage: ui_monkey [--seconds N] [--seed S]   (defaults from LUMIVOR_MONKEY_SECONDS and
// LUMIVOR_MONKEY_SEED, else 60 s and seed 1)
//
// It touches nothing outside its sandbox: the demo is copied into a temporary folder, file prompts
// are answered only with paths inside it, port writes go to a trace file there or to a recording
// port, the COM lines are pseudo-terminals and the settings live in Qt's test folders.
#include "CellGrid.h"
#include "Fonts.h"
#include "ManagerListBox.h"
#include "NetworkSettings.h"
#include "ProgramSettings.h"
#include "QtTranslation.h"
#include "Sandbox.h"
#include "UdpReceiver.h"
#include "Watchdog.h"
#include "WindowMakers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <deque>
#include <iostream>
#include <random>
#include <set>

namespace {

struct Options {
    int seconds = 60;
    quint64 seed = 1;
};

// Environment first, then the command line, so an option given there wins. Unknown arguments are
// skipped.
Options readOptions(const QStringList& args) {
    Options o;
    o.seconds = qEnvironmentVariableIntValue("LUMIVOR_MONKEY_SECONDS");
    if (o.seconds <= 0) {
        o.seconds = 60;
    }
    if (qEnvironmentVariableIsSet("LUMIVOR_MONKEY_SEED")) {
        o.seed = qgetenv("LUMIVOR_MONKEY_SEED").toULongLong();
    }
    // An option counts only with a value after it: the bound leaves out the last argument, and ++i
    // steps over the value so that it is not read as an option.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds")) {
            o.seconds = args[++i].toInt();
        } else if (args[i] == QLatin1String("--seed")) {
            o.seed = args[++i].toULongLong();
        }
    }
    return o;
}

// Owns the main window, its shared state and the random source. Every random choice is drawn from
// the one generator seeded in the constructor, so the same seed gives the same series of draws; a
// draw added, dropped or moved changes what follows it. step() makes one event at a time and then
// checks the shared state.
class Monkey {
public:
    Monkey(const Options& options, Sandbox& sandbox, Watchdog& watchdog)
        : m_options(options), m_sandbox(sandbox), m_watchdog(watchdog), m_random(options.seed) {}

    // The prompts and the file list are set up before the main window is built, because opening
    // the demo may already ask something. The run is limited by time, not by events, so a slower
    // machine gets through less of the same seed's sequence.
    int run() {
        answerAtRandom(m_main.prompts);
        housekeeping();
        buildMainWindow();
        const QDeadlineTimer deadline(std::chrono::seconds(m_options.seconds));
        while (!deadline.hasExpired()) {
            step();
            // A step that never returns sends no beat, so a hang can be told from a long run.
            m_watchdog.beat();
            ++m_events;
            if (m_events % 50 == 0) {
                housekeeping();
            }
        }
        report();
        m_mainWindow.reset();
        return 0;
    }

private:
    using Random = std::mt19937_64;

    // Gives 0 to n - 1. n must be at least 1, so callers check for empty lists first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    void log(const QString& what) {
        m_recent.push_back(QString::number(m_events) + u' ' + what);
        if (m_recent.size() > 40) {
            m_recent.pop_front();
        }
    }

    // Prints the seed and event number needed to repeat the run, then aborts, so no destructor or
    // further event touches the broken state. m_where is the window checked last, which for a bad
    // file answer is not always the one that asked.
    [[noreturn]] void fail(const QString& why) {
        std::cerr << "monkey: seed " << m_options.seed << ", event " << m_events << ", "
                  << m_where.toStdString() << ": " << why.toStdString() << "\nlast events:\n";
        for (const QString& e : m_recent) {
            std::cerr << "  " << e.toStdString() << "\n";
        }
        std::abort();
    }

    // The prompts answer at random, and file prompts only with paths inside the sandbox.
    void answerAtRandom(FakePrompts& prompts) {
        // Отмена stands for No where a question has only two buttons.
        prompts.answerQuestion = [this] {
            const Prompts::Answer answers[] = {Prompts::Answer::Yes, Prompts::Answer::No,
                                               Prompts::Answer::Cancel};
            return answers[pick(3)];
        };
        prompts.answerColor = [this]() -> std::optional<QColor> {
            if (chance(0.2)) {
                return std::nullopt;
            }
            return QColor(pick(256), pick(256), pick(256));
        };
        prompts.answerFile = [this](const QString& kind, const QString& filter) {
            const QString answer = fileAnswer(kind, filter);
            if (!answer.isEmpty() && !m_sandbox.contains(answer)) {
                fail(QStringLiteral("a file answer left the sandbox: ") + answer);
            }
            log(kind + QStringLiteral(" → ") + answer);
            return answer;
        };
    }

    // Picks a path for a file prompt. The filter alternates descriptions and patterns between
    // bars, so the odd parts hold patterns: a part "*.prj;*.eff" gives the suffixes .prj and .eff.
    // Both sides are compared in lower case.
    QString fileAnswer(const QString& kind, const QString& filter) {
        const QStringList parts = filter.split(u'|');
        QStringList suffixes;
        for (int i = 1; i < parts.size(); i += 2) {
            for (const QString& p : parts[i].split(u';')) {
                if (p.startsWith(QLatin1String("*.")) && p.size() > 2) {
                    suffixes << p.mid(1).toLower();
                }
            }
        }
        QStringList matching;
        for (const QString& f : m_files) {
            for (const QString& s : suffixes) {
                if (f.toLower().endsWith(s)) {
                    matching << f;
                    break;
                }
            }
        }
        // Of 100 rolls, 10 give an empty answer, 5 a name under out/missing and 10 a file of
        // whatever type. A save then has 45 for one of twenty names in out, so names come up
        // again. What is left, 30 for a save and 75 for an opening, takes a file with a fitting
        // suffix, or an empty answer if there is none.
        const int roll = pick(100);
        if (roll < 10) {
            return {};
        }
        if (roll < 15) {
            return m_sandbox.path(QStringLiteral("out/missing") + QString::number(pick(10)) +
                                  (suffixes.isEmpty() ? QString() : suffixes.front()));
        }
        if (roll < 25 && !m_files.isEmpty()) {
            return m_files[pick(int(m_files.size()))];
        }
        if (kind == QLatin1String("save") && roll < 70) {
            return m_sandbox.path(QStringLiteral("out/monkey") + QString::number(pick(20)) +
                                  (suffixes.isEmpty() ? QString() : suffixes.front()));
        }
        if (!matching.isEmpty()) {
            return matching[pick(int(matching.size()))];
        }
        return {};
    }

    // Also used to build the window again after it was closed. The old window goes first, so two
    // never share m_main.
    void buildMainWindow() {
        m_mainWindow.reset();
        // The list starts with the main window; the monkey starts there.
        m_mainWindow = windowMakers().front().make(m_main);
        auto* window = static_cast<MDIForm1*>(m_mainWindow.get());
        // Dialogs go through showModal(), which returns at once; a nested dialog loop would keep
        // step() from going on.
        window->setShowModal([this](QDialog& dialog) { showModal(dialog); });
        window->resize(1200, 800);
        window->show();
        window->openProjectFile(m_sandbox.path(QStringLiteral("controller16/demo.prj")));
        m_visited.insert(QStringLiteral("MDIForm1"));
    }

    void showModal(QDialog& dialog) {
        m_visited.insert(dialog.objectName());
        log(QStringLiteral("dialog ") + dialog.objectName());
        // This dialog opens further dialogs of its own, so it needs the same hook before it is
        // shown.
        if (auto* transmission = qobject_cast<frmTransmission*>(&dialog)) {
            transmission->setShowModal([this](QDialog& d) { showModal(d); });
        }
        dialog.show();
    }

    // Visible top-level windows without menus and tooltips. The list holds bare pointers and is
    // good only until an event is handled, since a handler may delete a window.
    QList<QWidget*> windows() const {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip) {
                out << w;
            }
        }
        return out;
    }

    // Every manager list hands its drags to the monkey instead of a drag loop of its own.
    void armDrags(QWidget& window) {
        for (ManagerListBox* list : window.findChildren<ManagerListBox*>()) {
            // step() comes here before each event, so the property marks lists that already have
            // the hook; new windows get it the first time they are seen.
            if (!list->property("monkeyDrag").toBool()) {
                list->setProperty("monkeyDrag", true);
                list->setRunDrag([this](QDrag& drag) { dropSomewhere(drag.mimeData()); });
            }
        }
    }

    void dropSomewhere(const QMimeData* mime) {
        QList<CellGrid*> grids;
        for (QWidget* w : windows()) {
            for (Track* track : w->findChildren<Track*>()) {
                grids << track->MSFlexGrid1;
            }
            // findChildren() does not return the widget itself, so a track that is its own window
            // is added here.
            if (auto* track = qobject_cast<Track*>(w)) {
                grids << track->MSFlexGrid1;
            }
        }
        if (grids.isEmpty() || chance(0.1)) {
            log(QStringLiteral("drag dropped nowhere"));
            return;
        }
        CellGrid* grid = grids[pick(int(grids.size()))];
        log(QStringLiteral("drag onto the track"));
        // The point lies 5 to 44 across and 5 to 24 down. sendEvent() delivers at once, so the
        // mime data needs to live only as long as this call.
        QDragEnterEvent enter(QPoint(5 + pick(40), 5 + pick(20)), Qt::CopyAction, mime,
                              Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &enter);
    }

    // Makes one random event and checks the shared state after it. Out of 100 rolls, 40 click, 15
    // pick a menu item, 15 press a key, 8 drag, 8 type, 4 resize, 3 close a window, 2 try a window
    // on its own and 5 only let events run.
    void step() {
        QList<QWidget*> shown = windows();
        if (!m_mainWindow->isVisible()) {
            // As the program started again: a fresh shared state, the demo opened anew.
            log(QStringLiteral("main window closed: built again"));
            // The window goes before the state it was built on is replaced.
            m_mainWindow.reset();
            m_main.state = MainModule();
            buildMainWindow();
            return;
        }
        for (QWidget* w : shown) {
            armDrags(*w);
        }
        const int roll = pick(100);
        if (roll < 40) {
            click(shown);
        } else if (roll < 55) {
            menuItem(shown);
        } else if (roll < 70) {
            key(shown);
        } else if (roll < 78) {
            dragFromManager();
        } else if (roll < 86) {
            type(shown);
        } else if (roll < 90) {
            resize(shown);
        } else if (roll < 93) {
            closeOne(shown);
        } else if (roll < 95) {
            standaloneWindow();
        } else {
            QTest::qWait(0);
        }
        // Queued work runs before the check, so that an update a handler posted is not taken for a
        // broken state.
        QCoreApplication::processEvents();
        checkInvariants(QStringLiteral("main window"), m_main,
                        &static_cast<MDIForm1*>(m_mainWindow.get())->manager(),
                        &static_cast<MDIForm1*>(m_mainWindow.get())->track());
    }

    // The widgets a click or key may aim at. A size above zero is required because click() picks a
    // point with pick(width) and pick(height). Menu bars are left to menuItem(), which triggers
    // actions directly.
    QList<QWidget*> controls(const QList<QWidget*>& shown) const {
        QList<QWidget*> out;
        for (QWidget* w : shown) {
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (c->isVisible() && c->isEnabled() && c->width() > 0 && c->height() > 0 &&
                    !qobject_cast<QMenuBar*>(c)) {
                    out << c;
                }
            }
        }
        return out;
    }

    void click(const QList<QWidget*>& shown) {
        const QList<QWidget*> all = controls(shown);
        if (all.isEmpty()) {
            return;
        }
        // A guarded pointer, since a handler may delete the control in the middle of the gesture.
        QPointer<QWidget> target = all[pick(int(all.size()))];
        const QPoint at(pick(target->width()), pick(target->height()));
        const Qt::MouseButton button = chance(0.85) ? Qt::LeftButton : Qt::RightButton;
        log(QStringLiteral("click ") + target->objectName() + u'(' +
            QLatin1String(target->metaObject()->className()) + QStringLiteral(") at ") +
            QString::number(at.x()) + u',' + QString::number(at.y()));
        const int kind = pick(10);
        if (kind < 6) {
            QTest::mouseClick(target, button, {}, at);
        } else if (kind < 8) {
            QTest::mouseDClick(target, button, {}, at);
        } else {
            // A stroke across the control, as drawing or selecting on a grid does.
            QTest::mousePress(target, button, {}, at);
            // The press may have removed the target; 1 then keeps pick()'s range valid.
            const QPoint to(pick(target ? target->width() : 1),
                            pick(target ? target->height() : 1));
            if (target) {
                // A move has no button of its own; the held one goes into the set of buttons,
                // which handlers read to tell a drag from a plain move.
                QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)),
                                 Qt::NoButton, button, {});
                QCoreApplication::sendEvent(target, &move);
            }
            if (target) {
                QTest::mouseRelease(target, button, {}, to);
            }
        }
    }

    // Collects enabled actions from the menus under each window's menu bar. findChildren()
    // searches all levels, so menus nested under the bar are covered by themselves, and the action
    // that merely opens one is skipped.
    void menuItem(const QList<QWidget*>& shown) {
        QList<QAction*> items;
        for (QWidget* w : shown) {
            for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
                for (QMenu* menu : bar->findChildren<QMenu*>()) {
                    for (QAction* a : menu->actions()) {
                        if (a->isEnabled() && !a->isSeparator() && !a->menu()) {
                            items << a;
                        }
                    }
                }
            }
        }
        if (items.isEmpty()) {
            return;
        }
        QAction* item = items[pick(int(items.size()))];
        log(QStringLiteral("menu ") + item->objectName() + u' ' + item->text());
        item->trigger();
    }

    void key(const QList<QWidget*>& shown) {
        static const Qt::Key keys[] = {
            Qt::Key_A,      Qt::Key_C,        Qt::Key_V,         Qt::Key_S,      Qt::Key_O,
            Qt::Key_N,      Qt::Key_X,        Qt::Key_Z,         Qt::Key_0,      Qt::Key_1,
            Qt::Key_5,      Qt::Key_9,        Qt::Key_Minus,     Qt::Key_Return, Qt::Key_Enter,
            Qt::Key_Escape, Qt::Key_Delete,   Qt::Key_Backspace, Qt::Key_Tab,    Qt::Key_Left,
            Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,      Qt::Key_Home,   Qt::Key_End,
            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space,     Qt::Key_F1};
        // Seven times in ten the key goes to the focused widget, as real typing would; otherwise,
        // or without a focus, to a random control.
        QWidget* target = QApplication::focusWidget();
        if (!target || chance(0.3)) {
            const QList<QWidget*> all = controls(shown);
            if (all.isEmpty()) {
                return;
            }
            target = all[pick(int(all.size()))];
        }
        const Qt::Key k = keys[pick(int(std::size(keys)))];
        const int m = pick(10);
        const Qt::KeyboardModifiers mods = m < 6   ? Qt::NoModifier
                                           : m < 9 ? Qt::ControlModifier
                                                   : Qt::ShiftModifier;
        log(QStringLiteral("key ") + QKeySequence(int(mods) | k).toString() +
            QStringLiteral(" on ") + target->objectName());
        QTest::keyClick(target, k, mods);
    }

    void dragFromManager() {
        Manager& manager = static_cast<MDIForm1*>(m_mainWindow.get())->manager();
        if (!manager.isVisible() || manager.List1->count() == 0) {
            return;
        }
        manager.List1->setCurrentRow(pick(manager.List1->count()));
        log(QStringLiteral("drag from manager line ") +
            QString::number(manager.List1->currentRow()));
        manager.arm();
        QMimeData mime;
        // The format is there but its data is empty, so a receiver can go by the format only and
        // has to learn the entry elsewhere.
        mime.setData(QLatin1String(ManagerEntryMime), QByteArray());
        dropSomewhere(&mime);
    }

    void type(const QList<QWidget*>& shown) {
        static const char* texts[] = {"-4",   "abc", "25", "0",   "32000", "99999",
                                      "1000", "7",   "",   "1bc", "15",    "255"};
        QList<QLineEdit*> edits;
        for (QWidget* w : shown) {
            for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
                if (e->isVisible() && e->isEnabled()) {
                    edits << e;
                }
            }
        }
        if (edits.isEmpty()) {
            return;
        }
        QLineEdit* edit = edits[pick(int(edits.size()))];
        const char* text = texts[pick(int(std::size(texts)))];
        log(QStringLiteral("type ") + QLatin1String(text) + QStringLiteral(" into ") +
            edit->objectName());
        edit->setFocus();
        // The new text replaces the old one. The empty text sends no keys, so the old one stays.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        if (chance(0.5)) {
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    void resize(const QList<QWidget*>& shown) {
        if (shown.isEmpty()) {
            return;
        }
        QWidget* w = shown[pick(int(shown.size()))];
        const QSize size(100 + pick(1500), 100 + pick(900));
        log(QStringLiteral("resize ") + w->objectName() + u' ' + QString::number(size.width()) +
            u'x' + QString::number(size.height()));
        w->resize(size);
    }

    // The main window is a candidate in only one of twenty calls, since closing it costs a full
    // rebuild in the next step.
    void closeOne(const QList<QWidget*>& shown) {
        QList<QWidget*> others;
        for (QWidget* w : shown) {
            if (w != m_mainWindow.get() || chance(0.05)) {
                others << w;
            }
        }
        if (others.isEmpty()) {
            return;
        }
        QWidget* w = others[pick(int(others.size()))];
        log(QStringLiteral("close ") + w->objectName());
        w->close();
    }

    // Each window of the list in turn, built on its own and poked for a while, so that none is
    // missed however the main window's menus fall.
    void standaloneWindow() {
        const std::vector<WindowMaker>& makers = windowMakers();
        // Entry 0 is the main window and is left out: with four makers the index runs 1, 2, 3, 1
        // and so on. The list needs at least two entries, or the remainder would be by zero.
        const WindowMaker& maker = makers[1 + m_nextStandalone % (makers.size() - 1)];
        ++m_nextStandalone;
        // A state of its own, so nothing done here reaches the main window's lists. It is declared
        // outside the block below and so outlives the window.
        WindowContext context;
        // A window built on its own starts as the program does: empty lists, the project's type.
        context.state.ProjectType = m_main.state.ProjectType;
        context.state.AppFolder = m_main.state.AppFolder;
        answerAtRandom(context.prompts);
        log(QStringLiteral("standalone ") + QLatin1String(maker.name));
        {
            // A dialog may free itself when it is done, so the window is watched, not owned.
            QPointer<QWidget> window = maker.make(context).release();
            m_visited.insert(QLatin1String(maker.name));
            window->show();
            armDrags(*window);
            // Up to 40 events, fewer when the window closes or deletes itself. The guarded pointer
            // is tested before isVisible(), as the last event may have deleted the window.
            for (int i = 0; i < 40 && window && window->isVisible(); ++i) {
                const int roll = pick(10);
                const QList<QWidget*> only{window.data()};
                if (roll < 5) {
                    click(only);
                } else if (roll < 7) {
                    key(only);
                } else if (roll < 9) {
                    type(only);
                } else {
                    menuItem(only);
                }
                QCoreApplication::processEvents();
                ++m_events;
            }
            // Done before the delete. If the window is already gone, both casts give null and only
            // the lists are checked.
            checkInvariants(QLatin1String(maker.name), context,
                            qobject_cast<Manager*>(window.data()),
                            qobject_cast<Track*>(window.data()));
            delete window.data();
        }
    }

    // What must hold of the shared state between any two events.
    void checkInvariants(const QString& where, const WindowContext& context, const Manager* manager,
                         const Track* track) {
        m_where = where;
        const MainModule& s = context.state;
        // Comes first because the loops below index the path arrays up to these counts.
        if (s.ManagerCount > MainModule::MaxListEntries ||
            s.TrackCount > MainModule::MaxListEntries) {
            fail(QStringLiteral("a list count past 255"));
        }
        for (int k = 1; k <= s.ManagerCount; ++k) {
            if (s.ManagerPaths[k].isEmpty()) {
                fail(QStringLiteral("manager entry %1 of %2 has no path")
                         .arg(k)
                         .arg(s.ManagerCount));
            }
        }
        for (int k = 1; k <= s.TrackCount; ++k) {
            if (s.TrackPaths[k].isEmpty()) {
                fail(QStringLiteral("track entry %1 of %2 has no path").arg(k).arg(s.TrackCount));
            }
        }
        if (manager && manager->List1->count() != s.ManagerCount) {
            fail(QStringLiteral("the manager shows %1 lines for %2 entries")
                     .arg(manager->List1->count())
                     .arg(s.ManagerCount));
        }
        if (track) {
            const std::vector<TrackColumn>& columns = track->model().columns();
            if (int(columns.size()) != s.TrackCount) {
                fail(QStringLiteral("the track has %1 columns for %2 entries")
                         .arg(columns.size())
                         .arg(s.TrackCount));
            }
            // Each label begins with its frame count, then a space: labels starting with 20 and 30
            // need a TrackFrames of 50. Text that is no number counts as 0 and so shows up as a
            // wrong total.
            int total = 0;
            for (const TrackColumn& c : columns) {
                total += c.label.trimmed().section(u' ', 0, 0).toInt();
            }
            if (total != s.TrackFrames) {
                fail(QStringLiteral("the track's columns add up to %1 frames, the total says %2")
                         .arg(total)
                         .arg(s.TrackFrames));
            }
        }
    }

    // Runs at the start and when run() finds the event count at a multiple of 50. Unread output
    // would pile up in the lines, files saved meanwhile should become choices for the prompts, and
    // the record of prompts shown would otherwise grow for the whole run.
    void housekeeping() {
        m_sandbox.drainLines();
        m_files = m_sandbox.files();
        // The port's record is left alone: the output thread writes to it while a run goes.
        m_main.prompts.shown.clear();
    }

    void report() const {
        std::cout << "monkey: seed " << m_options.seed << ", " << m_events << " events in "
                  << m_options.seconds << " s; windows reached:";
        for (const QString& v : m_visited) {
            std::cout << ' ' << v.toStdString();
        }
        std::cout << "\n";
    }

    Options m_options;
    Sandbox& m_sandbox;
    Watchdog& m_watchdog;
    Random m_random;
    // Declared before m_mainWindow, which is built on it and so must be destroyed first.
    WindowContext m_main;
    std::unique_ptr<QWidget> m_mainWindow;
    QStringList m_files;
    std::deque<QString> m_recent;
    std::set<QString> m_visited;
    size_t m_nextStandalone = 0;
    long long m_events = 0;
    QString m_where; // the window whose state is being checked
};

} // namespace

int main(int argc, char* argv[]) {
    // A platform already chosen is kept, so a run can be watched on a real display. The variable
    // has to be set before QApplication is built, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Has to come before anything asks for a standard path, or the real user's folders would be
    // used.
    QStandardPaths::setTestModeEnabled(true);
    Sandbox sandbox;
    QApplication app(argc, argv);
    installQtRussian(app);
    setUpDesignFonts();
    // Network output goes to a receiver of the monkey's own on 127.0.0.1 and nowhere else:
    // the kept host is this machine, and the program refuses any other address and every name.
    UdpReceiver node;
    qputenv("LUMIVOR_DMX_PORT", QByteArray::number(node.port()));
    qputenv("LUMIVOR_DMX_LOOPBACK_ONLY", "1");
    NetworkSettings network;
    network.host = QStringLiteral("127.0.0.1");
    saveNetworkSettings(*openProgramSettings(), network);
    const Options options = readOptions(QCoreApplication::arguments());
    // std::endl flushes, so the seed is in the output even if the run crashes.
    std::cout << "monkey: seed " << options.seed << ", " << options.seconds << " s, sandbox "
              << sandbox.root().toStdString() << std::endl;
    Watchdog watchdog(std::chrono::seconds(20));
    // Locals go in reverse order: the monkey with its windows first, then the watchdog, later the
    // application, and the sandbox last.
    Monkey monkey(options, sandbox, watchdog);
    return monkey.run();
}

#include "ProjectDocument.h"
#include "Effect.h"
#include "MainModule.h"
#include "ProjectCopy.h"
#include "ProjectFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One announcement with the shared state its receiver finds at that moment.
struct Heard {
    QString signal;
    // Both stay -1 for arguments a signal does not carry: trackAdded for column 0 is kept as (0,
    // -1), trackMoved as (1, 2).
    int a = -1;
    int b = -1;
    int managerCount = 0;
    int trackCount = 0;
    int trackFrames = 0;
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Heard;
// without it a failed comparison would be much harder to read.
void PrintTo(const Heard& h, std::ostream* os) {
    *os << h.signal.toStdString() << "(" << h.a << ", " << h.b << ") manager " << h.managerCount
        << " track " << h.trackCount << " frames " << h.trackFrames;
}

class ProjectDocumentTest : public ::testing::Test {
protected:
    ProjectDocumentTest() {
        state.ProjectType = 3;
        const auto hear = [this](const char* name) {
            return [this, name](int a = -1, int b = -1) {
                heard.push_back({QLatin1String(name), a, b, state.ManagerCount, state.TrackCount,
                                 state.TrackFrames});
            };
        };
        QObject::connect(&project, &ProjectDocument::managerAdded, hear("managerAdded"));
        QObject::connect(&project, &ProjectDocument::managerRemoved, hear("managerRemoved"));
        QObject::connect(&project, &ProjectDocument::trackAdded, hear("trackAdded"));
        QObject::connect(&project, &ProjectDocument::trackRemoved, hear("trackRemoved"));
        QObject::connect(&project, &ProjectDocument::trackMoved, hear("trackMoved"));
        QObject::connect(&project, &ProjectDocument::zoomChanged, hear("zoomChanged"));
        QObject::connect(&project, &ProjectDocument::columnShown, hear("columnShown"));
        QObject::connect(&project, &ProjectDocument::projectReplaced,
                         [h = hear("projectReplaced")](bool opened) { h(opened ? 1 : 0); });
    }
    QString effect(const char* name, int16_t frames, uint8_t type = 0) {
        QString error;
        const QString path = dir.path(QLatin1String(name));
        EXPECT_TRUE(writeEffectFile(path, Effect(type, frames), &error));
        return path;
    }
    TrackModel::DropResult drop(int line) {
        project.armManager(true);
        return project.drop(line);
    }

    TempDir dir;
    MainModule state;
    // Bound to state, so it must be declared after it.
    ProjectDocument project{state};
    std::vector<Heard> heard;
};

} // namespace

TEST_F(ProjectDocumentTest, EachChangeIsAnnouncedOnceTheSharedStateIsWhole) {
    const QString fifty = effect("fifty.eff", 50);
    ASSERT_FALSE(project.addToManager(fifty));
    ASSERT_FALSE(project.addToManager(effect("thirty.eff", 30)));
    ASSERT_FALSE(project.addToManager(effect("twenty.eff", 20)));
    // The effects land in order, taking the total from 50 to 80 to 100.
    for (int line = 0; line < 3; ++line) {
        ASSERT_EQ(drop(line), TrackModel::DropResult::Added);
    }
    // Makes column 1 the current one, so the move right takes it to 2 and the move left back to 1.
    project.click(1);
    ASSERT_TRUE(project.moveRight());
    ASSERT_TRUE(project.moveLeft());
    project.zoom(0);
    // Sets the current column without an announcement, unlike click(). The column deleted next is
    // the 30-frame effect, which leaves 50 + 20 = 70.
    project.setCurrent(1);
    ASSERT_TRUE(project.deleteCurrent());
    // Takes the 50-frame effect off the manager only: the track keeps its two columns and 70
    // frames.
    ASSERT_TRUE(project.removeFromManager(0));
    // Filling both lists gives a single projectReplaced, with no signals for the entries, and a
    // total of 50 + 50 = 100.
    project.open(ProjectData{2, {fifty}, {fifty, fifty}});
    project.newProject(1);

    // Each row holds the signal, its two arguments, then the manager count, track count and frame
    // total it must find.
    const std::vector<Heard> expected{
        {"managerAdded", 0, -1, 1, 0, 0},      {"managerAdded", 1, -1, 2, 0, 0},
        {"managerAdded", 2, -1, 3, 0, 0},      {"trackAdded", 0, -1, 3, 1, 50},
        {"trackAdded", 1, -1, 3, 2, 80},       {"trackAdded", 2, -1, 3, 3, 100},
        {"columnShown", 1, -1, 3, 3, 100},     {"trackMoved", 1, 2, 3, 3, 100},
        {"trackMoved", 2, 1, 3, 3, 100},       {"zoomChanged", 6, -1, 3, 3, 100},
        {"trackRemoved", 1, -1, 3, 2, 70},     {"managerRemoved", 0, -1, 2, 2, 70},
        {"projectReplaced", 1, -1, 1, 2, 100}, {"projectReplaced", 0, -1, 0, 0, 0},
    };
    // Compares the whole sequence, so a missing, extra or misplaced signal fails as well.
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(state.ProjectType, 1);
}

TEST_F(ProjectDocumentTest, RefusalsAndStepsThatCannotActAnnounceNothing) {
    const QString fx = effect("fx.eff", 10);
    // With one column on the track it is both the first and the last, so neither move can act.
    project.open(ProjectData{0, {fx}, {fx}});
    heard.clear();
    state.TrackFrames = 12345; // a step that does nothing leaves even a stale total alone
    // Each step returns true if it acted. addToManager() returns an error when it refuses, hence
    // the negation. The unarmed drop must stand before the row that uses the drop() helper, which
    // arms the drag.
    const struct {
        const char* name;
        std::function<bool()> step;
    } table[] = {
        {"a refused effect type", [&] { return !project.addToManager(effect("t3.eff", 5, 3)); }},
        {"an unreadable effect", [&] { return !project.addToManager(dir.path("absent.eff")); }},
        {"removing no line", [&] { return project.removeFromManager(-1); }},
        {"removing past the list", [&] { return project.removeFromManager(1); }},
        {"a drop not armed", [&] { return project.drop(0) == TrackModel::DropResult::Added; }},
        {"a drop of no line", [&] { return drop(-1) == TrackModel::DropResult::Added; }},
        {"the first column left", [&] { return project.moveLeft(); }},
        {"the last column right", [&] { return project.moveRight(); }},
    };
    for (const auto& row : table) {
        EXPECT_FALSE(row.step()) << row.name;
        EXPECT_TRUE(heard.empty()) << row.name;
        EXPECT_EQ(state.ManagerCount, 1) << row.name;
        EXPECT_EQ(state.TrackCount, 1) << row.name;
        EXPECT_EQ(state.TrackFrames, 12345) << row.name;
    }

    ProjectData full{0, {fx}, {}};
    // Fills the track to its limit, so that the next drop is one too many.
    for (int k = 0; k < MainModule::MaxListEntries; ++k) {
        full.trackPaths << fx;
    }
    project.open(full);
    heard.clear();
    EXPECT_EQ(drop(0), TrackModel::DropResult::Full);
    // A refused drop still ends the drag.
    EXPECT_FALSE(state.DragArmed);
    // Leaves the track empty, so there is no column to delete or to click.
    project.newProject(0);
    heard.clear();
    EXPECT_FALSE(project.deleteCurrent());
    project.click(0);
    EXPECT_TRUE(heard.empty());
}

// A save leaves a project file that holds the project already as it is, effects named from its
// own folder and all, and writes it anew where the lists changed or an effect was found elsewhere
// than the file says.
TEST_F(ProjectDocumentTest, ASaveRewritesTheProjectFileOnlyWhereItHoldsSomethingElse) {
    effect("a.eff", 3);
    const QString b = effect("b.eff", 2);
    const QString prj = dir.path(QStringLiteral("show.prj"));
    const QString a = QStringLiteral("a.eff");
    const QByteArray fromFolder = encodeProject(ProjectData{3, {a}, {a, a}});
    struct Case {
        const char* name;
        QByteArray stored;
        std::function<void()> edit;
        bool kept;
    };
    const Case cases[] = {
        {"named from its folder", fromFolder, [] {}, true},
        {"another program's line ends", QByteArray(fromFolder).replace("\r\n", "\n"), [] {}, true},
        {"an effect added", fromFolder, [&] { project.addToManager(b); }, false},
        {"an effect found beside it", encodeProject(ProjectData{3, {"/gone/a.eff"}, {}}), [] {},
         false},
    };
    for (const Case& c : cases) {
        dir.write(QStringLiteral("show.prj"), c.stored);
        QString error;
        QString notice;
        ASSERT_TRUE(project.open(prj, &error, &notice)) << c.name;
        c.edit();
        ASSERT_TRUE(project.save(prj, &error)) << c.name << error.toStdString();
        EXPECT_EQ(TempDir::read(prj),
                  c.kept ? c.stored : encodeProject(ProjectData::fromState(state)))
            << c.name;
        EXPECT_FALSE(project.isModified()) << c.name;
    }
}

TEST_F(ProjectDocumentTest, TheTrackTotalIsDerivedFromTheEffectsOnTheTrack) {
    const QString a = effect("a.eff", 7);
    const QString b = effect("b.eff", 32000);
    // The missing file adds nothing to the total: 7 + 0 + 32000 + 7 = 32014. The stored field, the
    // fresh sum and the track model must agree on it.
    project.open(ProjectData{3, {}, {a, dir.path("gone.eff"), b, a}});
    EXPECT_EQ(state.TrackFrames, 32014);
    EXPECT_EQ(trackFrameTotal(state), 32014);
    EXPECT_EQ(project.track().total(), 32014);

    // Only the document's changes keep the shared total: the arrays alone derive it afresh.
    state.TrackCount = 1;
    // Only the first entry is counted now, the effect of 7 frames.
    EXPECT_EQ(trackFrameTotal(state), 7);
}

namespace {

// What the project shows: the saved bytes, the names on both lists and the track's labels.
struct Shown {
    QByteArray bytes;
    QStringList managerNames;
    // Holds the shared track names first and then the labels of the document's own columns, so a
    // step that restores only one of the two is noticed.
    QStringList trackLabels;
    int trackFrames = 0;
    bool operator==(const Shown&) const = default;
};

class ProjectUndoTest : public ProjectDocumentTest {
protected:
    ProjectUndoTest() {
        // Three different lengths, so taking the wrong effect off the track would show in the
        // total.
        a = effect("a.eff", 10);
        b = effect("b.eff", 20);
        c = effect("c.eff", 30);
        project.open(ProjectData{3, {a, b, c}, {a, b, c}});
    }
    Shown shown() const {
        Shown s{encodeProject(ProjectData::fromState(state)),
                project.managerNames(),
                {},
                state.TrackFrames};
        // The shared arrays count from 1, so the last entry is at TrackCount itself.
        for (int k = 1; k <= state.TrackCount; ++k) {
            s.trackLabels << state.TrackNames[k];
        }
        for (const TrackColumn& column : project.track().columns()) {
            s.trackLabels << column.label;
        }
        return s;
    }

    QString a, b, c;
};

} // namespace

TEST_F(ProjectUndoTest, EveryChangeOfTheListsUndoesAndRedoesToTheExactBytes) {
    // The names double as the undo texts the document must give. Rows that need a current column
    // set it themselves, choosing one that has a neighbour on the side it moves to.
    const struct {
        const char* name;
        std::function<bool()> step;
    } table[] = {
        {"Добавить в менеджер", [&] { return !project.addToManager(effect("d.eff", 5)); }},
        {"Удалить из менеджера", [&] { return project.removeFromManager(1); }},
        {"Добавить на трек", [&] { return drop(1) == TrackModel::DropResult::Added; }},
        {"Удалить с трека",
         [&] {
             project.setCurrent(1);
             return project.deleteCurrent();
         }},
        {"Влево",
         [&] {
             project.setCurrent(2);
             return project.moveLeft();
         }},
        {"Вправо",
         [&] {
             project.setCurrent(0);
             return project.moveRight();
         }},
    };
    for (const auto& row : table) {
        const QString name = QString::fromUtf8(row.name);
        const Shown before = shown();
        ASSERT_TRUE(row.step()) << row.name;
        const Shown after = shown();
        // Without a real change in the saved bytes, the comparison after the undo would prove
        // nothing.
        ASSERT_NE(after.bytes, before.bytes) << row.name;
        EXPECT_EQ(project.undoText(), name);
        // Drops the step's own signal, so that only the one from undo is counted.
        heard.clear();
        project.undo();
        EXPECT_EQ(shown(), before) << row.name;
        EXPECT_EQ(heard.size(), 1u) << row.name << ": undo is announced as the change it makes";
        EXPECT_EQ(project.redoText(), name);
        project.redo();
        EXPECT_EQ(shown(), after) << row.name;
        // Puts the lists back, so each row starts from the same three effects.
        project.undo();
    }
    // Undone twice and redone twice, steps come back in their order.
    ASSERT_TRUE(project.removeFromManager(0));
    // The first removal took a.eff and this one takes b.eff. Undo has to put b.eff back first and
    // a.eff before it; the other order would give b, a, c.
    ASSERT_TRUE(project.removeFromManager(0));
    project.undo();
    project.undo();
    EXPECT_EQ(project.managerNames(), QStringList({QStringLiteral("a.eff"), QStringLiteral("b.eff"),
                                                   QStringLiteral("c.eff")}));
}

TEST_F(ProjectUndoTest, ARedoneDropOrDeleteLeavesTheTextsTheChangeLeft) {
    const auto texts = [this] {
        const TrackModel& track = project.track();
        return QStringList{track.totalText, track.nameText, track.positionText,
                           QString::number(track.current())};
    };
    const struct {
        const char* name;
        std::function<bool()> step;
        QStringList after;
    } table[] = {
        {"a drop",
         [&] { return drop(1) == TrackModel::DropResult::Added; },
         {QStringLiteral("80"), QStringLiteral("b.eff"), QStringLiteral("#4"),
          QStringLiteral("3")}},
        {"a delete",
         [&] {
             project.setCurrent(0);
             return project.deleteCurrent();
         },
         {QStringLiteral("50"), QStringLiteral("c.eff"), QStringLiteral("30  (0:02,0-0:05,0)"),
          QStringLiteral("1")}},
    };
    for (const auto& row : table) {
        ASSERT_TRUE(row.step()) << row.name;
        EXPECT_EQ(texts(), row.after) << row.name;
        project.undo();
        project.redo();
        EXPECT_EQ(texts(), row.after) << row.name << ", redone";
        project.undo();
    }
}

TEST_F(ProjectUndoTest, TheProjectIsChangedWhileTheStackIsAwayFromTheSavedState) {
    EXPECT_FALSE(state.ProjectDirty);
    EXPECT_FALSE(project.canUndo());
    project.zoom(0);
    project.click(0);
    EXPECT_FALSE(state.ProjectDirty) << "zoom and clicks are view state";
    // With three columns at least one direction is open, and || stops at the first move that
    // succeeds, so one undo takes it back.
    ASSERT_TRUE(project.moveRight() || project.moveLeft());
    EXPECT_TRUE(state.ProjectDirty);
    project.undo();
    EXPECT_FALSE(state.ProjectDirty);
    project.redo();
    // Moves the saved point to after the move, so from here undo leads away from the saved state
    // and redo returns to it.
    project.markSaved();
    EXPECT_FALSE(state.ProjectDirty);
    project.undo();
    EXPECT_TRUE(state.ProjectDirty);
    project.redo();
    EXPECT_FALSE(state.ProjectDirty);

    // A new, opened or restored project starts a new history; the new and the opened one are
    // what their file holds, whatever the project before them was.
    const std::function<void()> replaced[] = {
        [this] { project.newProject(0); },
        [this] {
            project.open(ProjectData{3, {a}, {}});
        },
    };
    for (const auto& replace : replaced) {
        // The first round removes a line. The second finds the manager emptied by newProject(), so
        // the removal fails and an effect is added instead; either way there is a change to
        // discard.
        ASSERT_TRUE(project.removeFromManager(0) || project.addToManager(a) == std::nullopt);
        ASSERT_TRUE(state.ProjectDirty);
        replace();
        EXPECT_FALSE(project.canUndo());
        EXPECT_FALSE(state.ProjectDirty);
        EXPECT_FALSE(project.isModified());
        // A restored copy counts as changed at once, before any step is made on it.
        project.restore(ProjectCopy{ProjectData{3, {a}, {}}, {}}, a);
        EXPECT_TRUE(state.ProjectDirty);
        replace();
        EXPECT_FALSE(state.ProjectDirty) << "a restored copy's mark does not stick";
        EXPECT_FALSE(project.isModified());
    }
}

TEST_F(ProjectUndoTest, TheLastHundredStepsAreKept) {
    // Adds one step more than the limit, so the oldest falls out of the history. The same file may
    // be in the manager many times.
    for (int i = 0; i < ProjectDocument::UndoLimit + 1; ++i) {
        ASSERT_FALSE(project.addToManager(a));
    }
    int undone = 0;
    while (project.canUndo()) {
        project.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // Three opened plus 101 added less 100 undone leaves 4: the first addition can no longer be
    // taken back.
    EXPECT_EQ(state.ManagerCount, 4);
}

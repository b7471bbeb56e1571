#include "Recovery.h"
#include "Autosave.h"
#include "Document.h"
#include "Fifo.h"
#include "RecoveryOffer.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A document of a few bytes; every edit is a step of its history.
struct TinyDocument : Document {
    TinyDocument() : Document(100) {}
    QByteArray bytes = "0";

    // The bytes are not touched here directly: pushing the step runs its redo, which applies the
    // change. Each step keeps whole before and after values, so undo is a plain assignment.
    void edit(char c) {
        struct Step : DocumentStep {
            Step(QByteArray& b, char c)
                : DocumentStep(QStringLiteral("Буква")), bytes(b), before(b), after(b + c) {}
            void undo() override { bytes = before; }
            void redo() override { bytes = after; }
            QByteArray& bytes;
            QByteArray before;
            QByteArray after;
        };
        push(new Step(bytes, c));
    }
};

class RecoveryTest : public ::testing::Test {
protected:
    QString root() const { return dir.path("recovery"); }
    // The data callback refers to the document, which must therefore outlive the watching.
    // Destroying the owner ends the watching.
    Autosave* watch(Recovery& recovery, TinyDocument& doc, QObject* owner) {
        return recovery.watch(
            QStringLiteral("effect"), doc, [&doc] { return doc.bytes; },
            [] { return QStringLiteral("/shows/run.eff"); }, owner);
    }
    // What a run that was killed leaves: its folder, a note and the bytes, and a lock whose
    // program is gone (here: none at all).
    QString leaveCopy(const QString& run, const QByteArray& bytes, const QDateTime& taken) {
        const QString folder = root() + u'/' + run;
        QDir().mkpath(folder);
        // The original path is built from the run's name, which lets a test tell by it which copy
        // it was given.
        const RecoveryCopy copy{
            QStringLiteral("effect"), QStringLiteral("/shows/") + run, taken, {}, {}};
        QFile note(folder + QStringLiteral("/effect-1.note"));
        note.open(QIODevice::WriteOnly);
        note.write(copy.note());
        QFile data(folder + QStringLiteral("/effect-1.eff"));
        data.open(QIODevice::WriteOnly);
        data.write(bytes);
        // The files are closed as the function returns, which flushes their bytes before a caller
        // looks for them.
        return data.fileName();
    }
    static QByteArray read(const QString& path) { return TempDir::read(path); }

    TempDir dir;
};

} // namespace

TEST_F(RecoveryTest, TheFolderIsRecoveryInTheUsersDataLocation) {
    EXPECT_EQ(Recovery::defaultRoot(),
              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                  QStringLiteral("/recovery"));
}

// Follows one document through no change, a change, an idle tick, another change and a save,
// checking the count of copies and the files at each stage.
TEST_F(RecoveryTest, UnsavedWorkIsCopiedOnceForEachChangeAndTakenAwayWhenSaved) {
    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error)) << error.toStdString();
    TinyDocument doc;
    QObject owner;
    Autosave* autosave = watch(recovery, doc, &owner);

    // Tests drive the ticks by hand instead of waiting for a timer.
    autosave->tick();
    recovery.writer().finish();
    EXPECT_EQ(autosave->copiesTaken(), 0) << "an unchanged document is not copied";
    EXPECT_FALSE(QFileInfo::exists(autosave->dataPath()));

    doc.edit('a');
    // Due means changed since the last copy, not merely unsaved: after the next copy it turns
    // false although the document is still dirty.
    EXPECT_TRUE(autosave->due());
    autosave->tick();
    recovery.writer().finish();
    EXPECT_EQ(read(autosave->dataPath()), "0a");
    const QString notePath = QFileInfo(autosave->dataPath()).path() + "/effect-1.note";
    const std::optional<RecoveryCopy> note = RecoveryCopy::fromNote(read(notePath), notePath);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->original, "/shows/run.eff");
    // The time is allowed a few seconds of slack, since it was taken while the test ran.
    EXPECT_LE(note->taken.secsTo(QDateTime::currentDateTimeUtc()), 5);

    autosave->tick();
    EXPECT_EQ(autosave->copiesTaken(), 1) << "nothing changed since the last copy";
    EXPECT_FALSE(autosave->due());

    doc.edit('b');
    autosave->tick();
    recovery.writer().finish();
    EXPECT_EQ(autosave->copiesTaken(), 2);
    EXPECT_EQ(read(autosave->dataPath()), "0ab");

    // No tick follows here: becoming clean is itself what removes both the copy and its note.
    doc.setClean();
    recovery.writer().finish();
    EXPECT_FALSE(QFileInfo::exists(autosave->dataPath())) << "saved: the copy goes";
    EXPECT_FALSE(QFileInfo::exists(notePath));
}

// Covers the two other ways a copy loses its purpose: the document is back at its saved state, or
// its owner is gone.
TEST_F(RecoveryTest, UndoingBackToTheSavedStateOrClosingTakesTheCopyAway) {
    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error));
    TinyDocument doc;
    auto owner = std::make_unique<QObject>();
    Autosave* autosave = watch(recovery, doc, owner.get());
    const QString copy = autosave->dataPath();

    doc.edit('a');
    autosave->tick();
    // The undo comes before the writer is waited for, so the removal must take effect after the
    // write queued ahead of it. In the other order the copy would reappear.
    doc.undo();
    recovery.writer().finish();
    EXPECT_FALSE(QFileInfo::exists(copy));

    doc.redo();
    autosave->tick();
    recovery.writer().finish();
    EXPECT_TRUE(QFileInfo::exists(copy)) << "changed again after the undo";
    // Destroying the owner stands for closing the window. The document itself is still dirty, so
    // only this can have removed the copy.
    owner.reset();
    recovery.writer().finish();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(RecoveryTest, ACleanEndLeavesTheFolderEmptyAndARunStillGoingOffersNothing) {
    // Declared outside the block so that it outlives both runs. Inside, the owner is destroyed
    // before the first Recovery, which ends the watching while the writer still exists.
    TinyDocument doc;
    {
        Recovery first(root());
        QString error;
        ASSERT_TRUE(first.begin(&error));
        QObject owner;
        Autosave* autosave = watch(first, doc, &owner);
        doc.edit('a');
        autosave->tick();
        first.writer().finish();

        Recovery second(root());
        ASSERT_TRUE(second.begin(&error));
        EXPECT_TRUE(second.leftCopies().empty()) << "the first run is still going";
    }
    // Both runs have ended by now, and neither may leave its own folder behind.
    EXPECT_TRUE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The older copy is made first, so the expected order must come from the time in the notes and not
// from the order of creation.
TEST_F(RecoveryTest, LeftCopiesAreOfferedNewestFirstToOneRunOnly) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    leaveCopy("older", "old", now.addSecs(-60));
    leaveCopy("newer", "new", now);
    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error));
    const std::vector<RecoveryCopy> copies = recovery.leftCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].original, "/shows/newer");
    EXPECT_EQ(copies[1].original, "/shows/older");

    // The first Recovery is still alive and keeps its claim on the left folders; without that, two
    // programs could restore or delete the same copy.
    Recovery other(root());
    ASSERT_TRUE(other.begin(&error));
    EXPECT_TRUE(other.leftCopies().empty()) << "the first run holds them";
}

TEST_F(RecoveryTest, RestoringOpensTheNewestOfAKindAndKeepsWhatCannotBeRead) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString older = leaveCopy("older", "old", now.addSecs(-60));
    const QString newer = leaveCopy("newer", "new", now);
    // This copy is whole until the block below overwrites its note with text that does not parse.
    const QString damaged = leaveCopy("damaged", "bad", now.addSecs(-120));
    {
        QFile note(root() + "/damaged/effect-1.note");
        note.open(QIODevice::WriteOnly);
        note.write("{ not a note");
    }
    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error));
    RecoveryOffer offer(recovery, recovery.leftCopies());
    ASSERT_EQ(offer.copies().size(), 3u);

    QList<QByteArray> opened;
    // The callback plays the window that opens a copy; returning true tells the offer that the
    // copy was taken over and may be deleted.
    const QStringList failures =
        offer.restore([&opened](const RecoveryCopy&, const QByteArray& bytes, QString*) {
            opened << bytes;
            return true;
        });
    // All copies here are of one kind, so just the newest is opened. The older one is passed over
    // without counting as a failure; the single failure is the damaged one.
    EXPECT_EQ(opened, QList<QByteArray>{"new"}) << "one window holds one effect";
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("damaged")) << failures[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(newer));
    EXPECT_TRUE(QFileInfo::exists(older)) << "kept for the next start";
    EXPECT_TRUE(QFileInfo::exists(damaged));
}

// When the callback refuses a copy, its reason must reach the user's message and the files must
// stay, since they may be the last trace of the work. Only the explicit discard removes them.
TEST_F(RecoveryTest, ACopyThatDoesNotOpenIsReportedAndKept) {
    const QString copy = leaveCopy("run", "garbage", QDateTime::currentDateTimeUtc());
    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error));
    RecoveryOffer offer(recovery, recovery.leftCopies());
    const QStringList failures =
        offer.restore([](const RecoveryCopy&, const QByteArray&, QString* why) {
            *why = QStringLiteral("файл слишком короткий");
            return false;
        });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("файл слишком короткий")));
    EXPECT_TRUE(QFileInfo::exists(copy));

    offer.discardAll();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(root() + "/run")) << "the left run's folder goes with it";
}

// Repeated failures are reported once, and a successful write arms the report again. Otherwise a
// full disk would bring a message at every tick.
TEST_F(RecoveryTest, ACopyThatCannotBeWrittenIsReportedOnceUntilOneGoesThroughAgain) {
    RecoveryWriter writer;
    QStringList reports;
    QObject context;
    QObject::connect(&writer, &RecoveryWriter::failed, &context,
                     [&reports](const QString& reason) { reports << reason; });
    // Below a regular file no folder can be made, whoever runs the test.
    const QString blocked = dir.write("plain", "x") + QStringLiteral("/effect-1");
    const auto copy = [&writer](const QString& base) {
        writer.write(base + ".eff", "bytes", base + ".note", "note");
        writer.finish();
        // Lets a signal queued from the writer reach the context object in this thread before the
        // reports are counted.
        QCoreApplication::processEvents();
    };
    copy(blocked);
    copy(blocked);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(blocked));
    // This write succeeds, so the failure after it is reported anew, making two reports from three
    // failures.
    copy(dir.path("effect-2"));
    copy(blocked);
    EXPECT_EQ(reports.size(), 2);
}

// A link inside the recovery folder leads somewhere the program does not own: cleaning up must
// not empty the folder it points to, and no copy is read through one.
TEST_F(RecoveryTest, NoLinkInTheFolderIsFollowed) {
    const QString elsewhere = dir.path("elsewhere");
    QDir().mkpath(elsewhere);
    const QString precious = dir.write("elsewhere/precious", "keep me");
    // A left run's note and copy, moved out of the recovery folder and linked from inside it.
    leaveCopy("moved", "moved bytes", QDateTime::currentDateTime());
    // Three kinds of link are set up: a run folder that is itself a link, a real folder whose note
    // is a link, and a real note whose data file is a link.
    const QString moved = dir.path("moved");
    ASSERT_TRUE(QDir().rename(root() + QStringLiteral("/moved"), moved));
    QDir().mkpath(root() + QStringLiteral("/linked-note"));
    ASSERT_TRUE(QFile::link(elsewhere, root() + QStringLiteral("/linked-run")));
    ASSERT_TRUE(QFile::link(moved + QStringLiteral("/effect-1.note"),
                            root() + QStringLiteral("/linked-note/effect-1.note")));
    // A real note whose copy is a link.
    const QString data = leaveCopy("linked-data", {}, QDateTime::currentDateTime());
    // The real file has to go first, because QFile::link does not replace an existing name.
    QFile::remove(data);
    ASSERT_TRUE(QFile::link(precious, data));

    Recovery recovery(root());
    QString error;
    ASSERT_TRUE(recovery.begin(&error));
    const std::vector<RecoveryCopy> copies = recovery.leftCopies();
    // Only the real note is offered, and its linked copy counts as unreadable.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].damaged);
    // Discarding is the step where following the link would destroy data, so the targets are
    // checked after it.
    recovery.discard(copies[0]);
    EXPECT_EQ(read(precious), QByteArray("keep me"));
    EXPECT_EQ(read(moved + QStringLiteral("/effect-1.eff")), QByteArray("moved bytes"));
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/effect-1.note")));
}

// Only a regular file is a run's lock: a named pipe or a link in its place neither holds the
// start nor hides the copies, and nothing a link leads to is read or changed.
TEST_F(RecoveryTest, ALockThatIsNoRegularFileIsNoLock) {
    const QString precious = dir.write("precious", "keep me");
    const QString lock = root() + QStringLiteral("/left/lock");
    const struct {
        const char* what;
        QString linkTo; // none: a named pipe
    } cases[] = {
        {"a named pipe", {}},
        {"a link to a file elsewhere", precious},
        {"a link to nothing", dir.path("nothing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leaveCopy("left", "left bytes", QDateTime::currentDateTime());
        std::optional<Fifo> pipe;
        if (c.linkTo.isEmpty()) {
            pipe.emplace(lock);
        } else {
            ASSERT_TRUE(QFile::link(c.linkTo, lock));
        }
        Recovery recovery(root());
        QString error;
        ASSERT_TRUE(recovery.begin(&error));
        std::vector<RecoveryCopy> copies;
        const auto look = [&] { copies = recovery.leftCopies(); };
        if (pipe) {
            EXPECT_TRUE(pipe->returnsWithin(look)) << "the start waited on the lock";
        } else {
            look();
        }
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].original, "/shows/left");
        recovery.discard(copies[0]);
        EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/left")));
        EXPECT_EQ(read(precious), QByteArray("keep me"));
    }
}

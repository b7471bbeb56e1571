#include "FileIo.h"
#include "DiskLimit.h"
#include "Fifo.h"
#include "ProjectFile.h"
#include "ProjectFiles.h"
#include "ProjectSidecar.h"
#include "SystemText.h"
#include "TempDir.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

// A named pipe in the place of a file must be turned down before it is opened: opening it for
// reading waits for a writer that never comes, and the program hangs.
TEST(FileKind, ReadersRefuseANamedPipeWithoutWaitingOnIt) {
    TempDir dir;
    const Fifo project(dir.path(QStringLiteral("show.prj")));
    const Fifo sidecar(dir.path(QStringLiteral("other.lumivor")));
    dir.write(QStringLiteral("other.prj"), QByteArray());
    const struct {
        const char* what;
        const Fifo& fifo;
        std::function<QString()> read; // the message the reader gave
    } readers[] = {
        {"file start", project,
         [&] {
             QString error;
             EXPECT_FALSE(readFileStart(project.path(), 16, QStringLiteral("эффекта"), &error));
             return error;
         }},
        {"project", project,
         [&] {
             QString error;
             EXPECT_FALSE(readProjectFile(project.path(), &error));
             return error;
         }},
        {"sidecar", sidecar,
         [&] { return readSidecar(dir.path(QStringLiteral("other.prj"))).problem; }},
    };
    for (const auto& r : readers) {
        QString said;
        EXPECT_TRUE(r.fifo.returnsWithin([&] { said = r.read(); })) << r.what;
        EXPECT_TRUE(said.contains(r.fifo.path() + QStringLiteral(": не обычный файл")))
            << r.what << ": " << said.toStdString();
    }
    // The message is the one every unreadable file gets, only the reason differs.
    QString error;
    EXPECT_TRUE(project.returnsWithin(
        [&] { readFileStart(project.path(), 16, QStringLiteral("эффекта"), &error); }));
    EXPECT_EQ(
        error,
        QStringLiteral("Не удалось открыть файл эффекта %1: не обычный файл").arg(project.path()));
}

// The start of a file is read whole up to the limit, whatever the file's size beside the limit
// and beside the size of one read.
TEST(FileStart, ReadsUpToTheLimitWhateverTheFilesSize) {
    TempDir dir;
    const struct {
        qint64 size;
        qint64 limit;
    } cases[] = {{0, 16}, {10, 16}, {16, 16}, {17, 16}, {100000, 70001}, {70000, 1 << 20}};
    for (const auto& c : cases) {
        QByteArray bytes(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i) {
            bytes[i] = static_cast<char>(i * 7);
        }
        const QString path = dir.write(QStringLiteral("file"), bytes);
        QString error;
        const std::optional<QByteArray> read =
            readFileStart(path, c.limit, QStringLiteral("эффекта"), &error);
        ASSERT_TRUE(read) << c.size << " " << c.limit << ": " << error.toStdString();
        EXPECT_EQ(*read, bytes.left(c.limit)) << c.size << " " << c.limit;
    }
}

TEST(FileKind, AnAtomicSaveReplacesNothingButARegularFile) {
    TempDir dir;
    const Fifo pipe(dir.path(QStringLiteral("pipe")));
    QString reason;
    EXPECT_FALSE(saveAtomically(pipe.path(), "bytes", &reason));
    EXPECT_EQ(reason, QStringLiteral("не обычный файл"));
    EXPECT_TRUE(pipe.stillThere());
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::System).size(), 1);

    // A regular file and a new name are written as ever.
    const QString old = dir.write(QStringLiteral("old"), "old");
    EXPECT_TRUE(saveAtomically(old, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(TempDir::read(old), QByteArray("new"));
    EXPECT_TRUE(saveAtomically(dir.path(QStringLiteral("fresh")), "x", &reason));
}

// CI runs as root, where permission bits stop nothing: a full disk is a lowered file size
// limit, a missing folder a path below a regular file.
TEST(WriteFailure, ASaveThatFailsSaysWhyInTheProgramsWords) {
    TempDir dir;
    const QString blocker = dir.write(QStringLiteral("plain"), "a file, not a folder");
    const QString kept = dir.write(QStringLiteral("kept"), "old bytes");
    QString reason;
    {
        DiskLimit full(1000);
        EXPECT_FALSE(saveAtomically(kept, QByteArray(5000, 'x'), &reason));
    }
    EXPECT_EQ(reason, QStringLiteral("на диске нет места"));
    EXPECT_EQ(TempDir::read(kept), QByteArray("old bytes"));
    EXPECT_FALSE(saveAtomically(blocker + QStringLiteral("/show.prj"), "x", &reason));
    EXPECT_EQ(reason, QStringLiteral("папки нет"));
    EXPECT_FALSE(saveAtomically(dir.path(QStringLiteral("gone/show.prj")), "x", &reason));
    EXPECT_EQ(reason, QStringLiteral("папки нет"));
}

TEST(WriteFailure, ErrorNumbersOfOneCauseShareOneText) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "на диске нет места"}, {EFBIG, "на диске нет места"},
        {EDQUOT, "на диске нет места"}, {EACCES, "нет прав на запись"},
        {EPERM, "нет прав на запись"},  {EROFS, "нет прав на запись"},
        {ENOENT, "папки нет"},          {ENOTDIR, "папки нет"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeFailureText(c.error), QString::fromUtf8(c.text)) << c.error;
    }
    // Anything else is a sentence of ours with the reason after it, in words as well.
    EXPECT_EQ(writeFailureText(EIO), QStringLiteral("система не дала записать файл (ошибка "
                                                    "ввода-вывода)"));
}

// A file of another kind is named as such, by its ending and, where the ending misleads, by what
// its bytes are; a damaged file of the right kind is still called damaged.
TEST(WrongKind, AFileOfAnotherKindIsNamedAsSuchByItsEndingOrItsContents) {
    TempDir dir;
    const QByteArray effect = QByteArray("\0\2\0", 3) + QByteArray(32, 15);
    const QByteArray project = encodeProject(ProjectData{2, {}, {}});
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says; // after the path; empty: the reader's own reason
    } cases[] = {
        {"by-ending.eff", project, "— это файл эффекта, а нужен файл проекта"},
        {"by-ending.scn", project, "— это файл сцены, а нужен файл проекта"},
        {"by-ending.png", project, "— это файл картинки, а нужен файл проекта"},
        {"effect.prj", effect, "— это файл эффекта, а нужен файл проекта"},
        {"scene.prj", QByteArray(16406, '\0'), "— это файл сцены, а нужен файл проекта"},
        {"picture.prj", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0'),
         "— это файл картинки, а нужен файл проекта"},
        {"damaged.prj", QByteArray("x\r\n"), ""},
        {"cut-effect.prj", effect.left(20), ""},
    };
    for (const auto& c : cases) {
        const QString path = dir.write(QLatin1String(c.name), c.bytes);
        QString error;
        EXPECT_FALSE(readProjectFile(path, &error)) << c.name;
        if (*c.says) {
            EXPECT_EQ(error, path + u' ' + QString::fromUtf8(c.says)) << c.name;
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("Файл проекта повреждён"))) << c.name;
        }
    }
    // The program's own files of other kinds are read as they are, whatever their names say.
    EXPECT_EQ(wrongKindText(QStringLiteral("show.lumivor"), nullptr, QStringLiteral("копии")),
              QString());
}

// The system's reasons in words, the numbers without words by their number.
TEST(SystemText, ReasonsAreWordsOrTheirNumber) {
    EXPECT_EQ(systemErrorText(ENOENT), QStringLiteral("нет такого файла или папки"));
    EXPECT_EQ(systemErrorText(ENETUNREACH), QStringLiteral("сеть недоступна"));
    EXPECT_EQ(systemErrorText(ECONNREFUSED), QStringLiteral("в соединении отказано"));
    EXPECT_EQ(systemErrorText(EBUSY), QStringLiteral("устройство занято"));
    EXPECT_EQ(systemErrorText(ENOTSOCK), QStringLiteral("ошибка системы номер %1").arg(ENOTSOCK));
    QJsonParseError unterminated;
    QJsonDocument::fromJson("{\"a\": []", &unterminated);
    EXPECT_EQ(jsonErrorText(unterminated), QStringLiteral("объект не закрыт"));
}

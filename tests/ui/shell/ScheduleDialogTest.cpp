#include "ScheduleDialog.h"
#include "FakePrompts.h"
#include "ScheduleFile.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A runner as its socket shows it, on a thread of its own (the dialog waits for the answer):
// every command is written down and answered with `answer`.
class FakeRunner {
public:
    FakeRunner(const QString& socket, QByteArray answer) : m_answer(std::move(answer)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socket);
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd wait{m_fd, POLLIN, 0};
                if (::poll(&wait, 1, 50) <= 0) {
                    continue;
                }
                const int client = ::accept(m_fd, nullptr, nullptr);
                char buffer[64] = {};
                const ssize_t n = ::read(client, buffer, sizeof buffer - 1);
                {
                    const std::lock_guard lock(m_mutex);
                    m_commands << QString::fromUtf8(buffer, n > 0 ? n : 0).trimmed();
                }
                const ssize_t sent =
                    ::write(client, m_answer.constData(), static_cast<size_t>(m_answer.size()));
                EXPECT_EQ(sent, m_answer.size());
                ::close(client);
            }
        });
    }
    ~FakeRunner() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    QStringList commands() {
        const std::lock_guard lock(m_mutex);
        return m_commands;
    }

private:
    QByteArray m_answer;
    int m_fd = -1;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    QStringList m_commands;
    std::thread m_thread;
};

const QByteArray Kept =
    R"({"note": "by hand", "device": {"kind": "lpt16", "intervalMs": 200, "x": 1},
        "entries": [{"project": "a.prj", "days": [1], "from": "17:00", "to": "18:00",
                     "colour": "red", "dates": {"from": "2027-11-27"}, "except": ["2027-12-31"]},
                    {"project": "b.prj", "days": [2], "from": "19:00", "to": "20:00"}]})";

class Dialog : public ::testing::Test {
protected:
    void open(const QByteArray& json = Kept) {
        qputenv("XDG_STATE_HOME", dir.path(QStringLiteral("state")).toUtf8());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
        if (!json.isEmpty()) {
            dir.write(QStringLiteral("schedule.json"), json);
        }
        dialog = std::make_unique<ScheduleDialog>(prompts, path());
    }
    QString path() const { return dir.path(QStringLiteral("schedule.json")); }
    QString runtime() const { return dir.path(QStringLiteral("runtime")); }
    QString cell(int r, int c) const { return dialog->grdEntries->item(r, c)->text(); }
    void type(int r, int c, const QString& text) { dialog->grdEntries->item(r, c)->setText(text); }
    QJsonObject written() const { return QJsonDocument::fromJson(TempDir::read(path())).object(); }
    TempDir dir;
    FakePrompts prompts;
    std::unique_ptr<ScheduleDialog> dialog;
};

} // namespace

TEST_F(Dialog, ShowsTheFileAndWritesItBackWithWhatItDoesNotKnow) {
    open();
    EXPECT_EQ(dialog->cboDevice->currentIndex(), 1);
    EXPECT_EQ(dialog->spnInterval->value(), 200);
    ASSERT_EQ(dialog->grdEntries->rowCount(), 2);
    EXPECT_EQ(dialog->grdEntries->horizontalHeaderItem(5)->text(), QStringLiteral("В конце"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("a.prj"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("19:00"));
    EXPECT_TRUE(dialog->lblNext->text().startsWith(QStringLiteral("Следующий показ: ")));

    // The first entry goes down, a third is added, and the second of the file goes.
    dialog->grdEntries->setCurrentCell(0, 0);
    QTest::mouseClick(dialog->cmdDown, Qt::LeftButton);
    EXPECT_EQ(cell(1, 0), QStringLiteral("a.prj"));
    dialog->grdEntries->setCurrentCell(0, 0);
    QTest::mouseClick(dialog->cmdRemove, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    prompts.files.push_back(dir.path(QStringLiteral("shows/c.prj")));
    QTest::mouseClick(dialog->cmdProject, Qt::LeftButton);
    EXPECT_EQ(cell(1, 0), QStringLiteral("shows/c.prj"));
    // A show of several projects may be chosen where a project is.
    ASSERT_EQ(prompts.fileDialogs().size(), 1u);
    EXPECT_EQ(prompts.fileDialogs()[0].text,
              QStringLiteral("Проекты и показы *.prj;*.rig|*.prj;*.rig"));
    type(1, 2, QStringLiteral("22:00"));
    type(1, 3, QStringLiteral("02:00"));
    // Neither project is there: the check tells both, and the user saves all the same.
    prompts.answers.push_back(Prompts::Answer::Yes);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts()[0].startsWith(
        QStringLiteral("Эти показы не сыграют:\nзапись 1, a.prj: ")))
        << prompts.messageTexts()[0].toStdString();
    EXPECT_TRUE(prompts.messageTexts()[0].contains(QStringLiteral("\nзапись 2, shows/c.prj: ")));

    QString error;
    const std::optional<Schedule> s = loadScheduleFile(path(), &error);
    ASSERT_TRUE(s) << error.toStdString();
    ASSERT_EQ(s->entries.size(), 2u);
    EXPECT_EQ(s->entries[0].project, QStringLiteral("a.prj"));
    EXPECT_EQ(s->entries[0].extra.value(QStringLiteral("colour")).toString(),
              QStringLiteral("red"));
    EXPECT_EQ(s->entries[0].firstDay, QDate(2027, 11, 27));
    EXPECT_EQ(s->entries[0].except, std::vector<QDate>{QDate(2027, 12, 31)});
    EXPECT_EQ(s->entries[1].project, QStringLiteral("shows/c.prj"));
    EXPECT_EQ(s->entries[1].to, QTime(2, 0));
    EXPECT_EQ(written().value(QStringLiteral("note")).toString(), QStringLiteral("by hand"));
    EXPECT_EQ(s->device.extra.value(QStringLiteral("x")).toInt(), 1);
}

TEST_F(Dialog, AWrongFieldIsToldAndNothingIsWritten) {
    open();
    type(1, 4, QStringLiteral("twice"));
    // The line with the next showing answers to the typing itself, before OK is pressed.
    EXPECT_EQ(dialog->lblNext->text(), QStringLiteral("Следующий показ: —"));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    // Messages count entries from 1, so row 1 of the table is entry 2.
    EXPECT_TRUE(prompts.messageTexts()[0].startsWith(QStringLiteral("Запись 2, поле «Повтор»")));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TempDir::read(path()), Kept);

    // The entry is made valid again first, so here it is Cancel alone that keeps the file as it
    // was.
    type(1, 4, QStringLiteral("3"));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(TempDir::read(path()), Kept);
}

TEST_F(Dialog, ADamagedFileIsToldAndNeverWrittenOver) {
    // The entry lacks "days". The message is there as soon as the dialog is built, and with OK
    // disabled there is no way to save over the file.
    open(R"({"entries": [{"project": "a.prj"}]})");
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts()[0].contains(QStringLiteral("запись 1, поле «days»")));
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
}

TEST_F(Dialog, WithoutAFileItStartsEmptyAndMakesOne) {
    open({});
    EXPECT_EQ(dialog->grdEntries->rowCount(), 0);
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    type(0, 0, QStringLiteral("x.prj"));
    // Told that x.prj will not play, the user first keeps the dialog open, then saves.
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(path()));
    prompts.answers.push_back(Prompts::Answer::Yes);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    QString error;
    const std::optional<Schedule> s = loadScheduleFile(path(), &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->entries.size(), 1u);
}

// Freed while a cell is being edited: the editor hands its text to the table as the focus leaves
// the closing dialog, and the table's report of it must not reach the half-freed dialog (the
// sanitizer build reports it if it does).
TEST_F(Dialog, FreedWhileACellIsEdited) {
    open();
    dialog->show();
    // The application has a focus widget only while one of its windows is active, so without this
    // the editor could not be found below.
    QApplication::setActiveWindow(dialog.get());
    dialog->grdEntries->setCurrentCell(0, 2);
    dialog->grdEntries->editItem(dialog->grdEntries->item(0, 2));
    QWidget* editor = QApplication::focusWidget();
    // The focus must be in the cell's editor and not on the table itself, or the dialog would be
    // freed with no edit under way.
    ASSERT_TRUE(editor && editor != dialog->grdEntries);
    // A typed key gives the editor a text that differs from the cell's, so there is a change to
    // hand over while the dialog is freed.
    QTest::keyClicks(editor, QStringLiteral("1"));
    dialog.reset();
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Dialog, AnUnknownZoneIsToldOnceAndTheNextShowIsReadInUtc) {
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlni");
    open();
    type(0, 2, QStringLiteral("17:30"));
    type(1, 2, QStringLiteral("19:30"));
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_EQ(prompts.messageTexts()[0],
              QStringLiteral("Часовой пояс «Europe/Berlni» неизвестен: время считается по UTC"));
    EXPECT_TRUE(dialog->lblNext->text().contains(QStringLiteral(".prj")))
        << dialog->lblNext->text().toStdString();
}

TEST_F(Dialog, TellsTheLastFailureOfTonightFromTheRunnersLog) {
    open();
    EXPECT_TRUE(dialog->lblFailure->isHidden());
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
    const QString day = QDateTime(now.date().addDays(-2), QTime(20, 0))
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
    QDir().mkpath(dir.path(QStringLiteral("state/lumivor")));
    dir.write(QStringLiteral("state/lumivor/schedule.log"),
              (day + QStringLiteral("ошибка old.prj: давно\n") + stamp +
               QStringLiteral("ошибка a.prj: Узел не найден\n") + stamp +
               QStringLiteral("следующий пуск 2026-12-25 17:30:00\n"))
                  .toUtf8());
    open();
    EXPECT_FALSE(dialog->lblFailure->isHidden());
    EXPECT_EQ(dialog->lblFailure->text(),
              QStringLiteral("Последний сбой: ошибка a.prj: Узел не найден"));
}

TEST_F(Dialog, ShowsTheRunningScheduleAndSendsItsCommands) {
    open();
    EXPECT_TRUE(dialog->lblStatus->isHidden());
    EXPECT_TRUE(dialog->cmdSkip->isHidden());
    FakeRunner runner(runtime() + QStringLiteral("/lumivor-schedule.sock"),
                      "играет: a.prj, проход 2, с 2026-12-24 17:30:00\nпауза: нет\n");
    open();
    EXPECT_FALSE(dialog->cmdSkip->isHidden());
    EXPECT_EQ(dialog->lblStatus->text(),
              QStringLiteral("Расписание играет.\nиграет: a.prj, проход 2, с 2026-12-24 17:30:00\n"
                             "пауза: нет"));
    QTest::mouseClick(dialog->cmdSkip, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdPauseTonight, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdResume, Qt::LeftButton);
    EXPECT_EQ(runner.commands(), (QStringList{"status", "skip", "status", "pause-tonight", "status",
                                              "resume", "status"}));
}

TEST_F(Dialog, SpeaksInWordsMarksItsRowsAndHasFieldsForTheNewKeys) {
    dir.write(QStringLiteral("b.prj"), "");
    open();
    EXPECT_EQ(cell(0, 1), QStringLiteral("пн"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("всегда"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("доиграть проход"));
    EXPECT_EQ(cell(0, 6), QStringLiteral("нет файла a.prj"));
    EXPECT_EQ(cell(1, 6), QString());

    // The days from seven check boxes, each click kept at once.
    dialog->show();
    dialog->grdEntries->setCurrentCell(1, 1);
    dialog->grdEntries->editItem(dialog->grdEntries->item(1, 1));
    auto* sunday = dialog->grdEntries->findChild<QCheckBox*>(QStringLiteral("chkDay7"));
    ASSERT_TRUE(sunday);
    EXPECT_TRUE(dialog->grdEntries->findChild<QCheckBox*>(QStringLiteral("chkDay2"))->isChecked());
    sunday->click();
    EXPECT_EQ(cell(1, 1), QStringLiteral("вт,вс"));
    // The end rule from its list; the repeat from its list or a number.
    dialog->grdEntries->setCurrentCell(1, 5);
    dialog->grdEntries->editItem(dialog->grdEntries->item(1, 5));
    auto* atEnd = dialog->grdEntries->findChild<QComboBox*>();
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(atEnd->count(), 2);
    atEnd->setCurrentIndex(1);
    dialog->grdEntries->setCurrentCell(1, 0);
    EXPECT_EQ(cell(1, 5), QStringLiteral("остановить"));
    type(1, 3, QStringLiteral("01:00"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("через полночь"));

    // The second entry's season, a day it skips, and a list of shows in place of its project;
    // the place of the sun times for the first, which starts at dusk.
    QTest::keyClicks(dialog->txtFirstDay, QStringLiteral("2027-11-27"));
    QTest::keyClicks(dialog->txtExcept, QStringLiteral("2027-12-31"));
    type(1, 0, QString());
    QTest::keyClicks(dialog->txtShows, QStringLiteral("b.prj, c.prj"));
    dialog->cboOrder->setCurrentIndex(1);
    type(0, 2, QStringLiteral("sunset-00:20"));
    QTest::keyClicks(dialog->txtLat, QStringLiteral("55.75"));
    QTest::keyClicks(dialog->txtLon, QStringLiteral("37.62"));
    prompts.answers.push_back(Prompts::Answer::Yes);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted)
        << prompts.messageTexts().join(u'\n').toStdString();
    QString error;
    const std::optional<Schedule> s = loadScheduleFile(path(), &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->place, (GeoPlace{55.75, 37.62}));
    EXPECT_EQ(s->entries[0].fromSun, (SunTime{SunEvent::Sunset, -20}));
    const ScheduleEntry& second = s->entries[1];
    EXPECT_EQ(second.days, 0b1000010);
    EXPECT_EQ(second.atEnd, ScheduleAtEnd::Stop);
    EXPECT_EQ(second.firstDay, QDate(2027, 11, 27));
    EXPECT_EQ(second.except, std::vector<QDate>{QDate(2027, 12, 31)});
    EXPECT_EQ(second.shows, (QStringList{"b.prj", "c.prj"}));
    EXPECT_TRUE(second.shuffle);
}

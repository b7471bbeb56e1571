#include "FileDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A read that waits for ever in the kernel cannot be broken off: should the dialog still not be
// done when the time is up, the watchdog ends the whole test program with a failure.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit, const char* what)
        : m_thread([this, limit, what] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "a file dialog in %s hung\n", what);
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

// Some files of these folders block whoever reads them (the kernel log waits for the next
// message); showing a folder must not read a single file.
TEST(FileDialog, ShowsTheSystemsOwnFoldersWithoutReadingAFile) {
    for (const char* folder : {"/proc", "/sys", "/dev"}) {
        SCOPED_TRACE(folder);
        const Watchdog watchdog(std::chrono::seconds(30), folder);
        for (const QFileDialog::AcceptMode mode :
             {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
            const auto dialog = std::make_unique<QFileDialog>();
            prepareFileDialog(*dialog, QStringLiteral("Все файлы|*"), mode);
            dialog->setDirectory(QString::fromLatin1(folder));
            dialog->show();
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_TRUE(model);
            QElapsedTimer waited;
            waited.start();
            while (model->rowCount(model->index(QString::fromLatin1(folder))) == 0 &&
                   waited.elapsed() < 5000) {
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            }
            // Every cell as the list draws it: the name, the size, the type and the icon.
            const QModelIndex parent = model->index(QString::fromLatin1(folder));
            ASSERT_GT(model->rowCount(parent), 0);
            for (int row = 0; row < model->rowCount(parent); ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex cell = model->index(row, column, parent);
                    model->data(cell, Qt::DisplayRole);
                    model->data(cell, Qt::DecorationRole);
                }
            }
            QApplication::processEvents();
        }
    }
}

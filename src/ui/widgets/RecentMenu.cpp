/*
 * Keeps a block of recent-file entries in a menu by removing and rebuilding it, once when it is
 * set up and again whenever the menu is about to show. Nothing is remembered between rebuilds: the
 * old entries and their separator are found by the prefix of their object names. Choosing an entry
 * looks at the disk again, then either hands the path to the callback or drops it from the list
 * with a message.
 */
#include "RecentMenu.h"

#include "Prompts.h"
#include "RecentFiles.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {
const QString EntryPrefix = QStringLiteral("mnuRecent");

// A greyed entry that can still be chosen: a disabled action could not tell the user why the
// file will not open.
class MissingEntry : public QWidgetAction {
public:
    // `text` is the action's own text, with mnemonic marks; `shown` is the same line without them,
    // for the label.
    MissingEntry(const QString& text, const QString& shown, QMenu* menu)
        : QWidgetAction(menu), m_menu(menu), m_shown(shown) {
        setText(text);
    }

protected:
    QWidget* createWidget(QWidget* parent) override {
        // A label knows no mnemonics: it shows its text as it stands.
        auto* label = new QLabel(m_shown, parent);
        label->setObjectName(QStringLiteral("lblMissing"));
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(24, 3, 24, 3);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText,
                      label->palette().color(QPalette::Disabled, QPalette::WindowText));
        label->setPalette(grey);
        label->installEventFilter(this);
        return label;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The label receives the click in place of the menu, so the release is turned into a
        // trigger here. The menu closes first because trigger() runs the connected handler, and
        // its message, before returning.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_menu->close();
            trigger();
            return true;
        }
        return QWidgetAction::eventFilter(watched, event);
    }

private:
    QMenu* m_menu;
    QString m_shown;
};

void refill(QMenu* file, QAction* before, const QString& kind, Prompts& prompts,
            const std::function<void(const QString&)>& open) {
    for (QAction* old : file->actions()) {
        if (old->objectName().startsWith(EntryPrefix)) {
            file->removeAction(old);
            // removeAction() does not delete the action. Deletion waits for the event loop, so a
            // handler still running on it can finish.
            old->deleteLater();
        }
    }
    int n = 0;
    for (const RecentFiles::Entry& entry : RecentFiles(kind).entries()) {
        ++n;
        // The number is the entry's mnemonic; an & of the name is doubled to show as itself.
        QString name = entry.path;
        name.replace(u'&', QStringLiteral("&&"));
        // The path goes in last, so a %1 inside it is not taken for a placeholder.
        const QString text = QStringLiteral("&%1 %2").arg(n).arg(name);
        QAction* action =
            entry.missing
                ? new MissingEntry(text, QStringLiteral("%1 %2").arg(n).arg(entry.path), file)
                : new QAction(text, file);
        action->setObjectName(EntryPrefix + QString::number(n));
        file->insertAction(before, action);
        const QString path = entry.path;
        QObject::connect(action, &QAction::triggered, file, [kind, path, &prompts, open] {
            // The file may have vanished or returned since the menu was filled, so the disk
            // decides here, not entry.missing.
            if (QFileInfo::exists(path)) {
                open(path);
                return;
            }
            RecentFiles(kind).remove(path);
            prompts.message(QStringLiteral("Файла %1 больше нет. Он убран из списка последних "
                                           "файлов.")
                                .arg(path),
                            QStringLiteral("Предупреждение"), Prompts::Icon::Warning);
        });
    }
    if (n > 0) {
        QAction* line = file->insertSeparator(before);
        // The shared prefix lets the next refill remove the separator too.
        line->setObjectName(EntryPrefix + QStringLiteral("Line"));
    }
}
} // namespace

void addRecentFiles(QMenu* file, QAction* before, const QString& kind, Prompts& prompts,
                    std::function<void(const QString&)> open) {
    // `prompts` is captured by reference and must outlive the menu's connections.
    QObject::connect(file, &QMenu::aboutToShow, file,
                     [=, &prompts] { refill(file, before, kind, prompts, open); });
    refill(file, before, kind, prompts, open);
}

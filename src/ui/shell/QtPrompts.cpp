#include "QtPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

Prompts::Answer QtPrompts::message(const QString& text, const QString& title, Icon icon,
                                   Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    static constexpr QMessageBox::Icon Icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Question};
    box.setIcon(Icons[static_cast<int>(icon)]);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString QtPrompts::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // Qt shows the patterns itself, after the description: any of them the description
        // already spells out ("Эффекты *.eff") would show twice.
        QStringList words =
            parts[i].split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts);
        words.removeIf([&patterns](const QString& word) {
            return patterns.contains(word, Qt::CaseInsensitive);
        });
        const QString joined = patterns.join(u' ');
        // A filter with no description of its own is shown as its bare patterns.
        out << (words.isEmpty() ? joined : words.join(u' ') + QStringLiteral(" (") + joined + u')');
    }
    return out.join(QStringLiteral(";;"));
}

QString QtPrompts::openFile(const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), {}, m_lastPath,
                                                      qtFilter(filter));
    if (!path.isEmpty()) {
        m_lastPath = path;
    }
    return path;
}

QString QtPrompts::saveFile(const QString& filter) {
    // No question before an existing file is replaced and no extension added to a typed name:
    // the file the user names is the file written.
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), {}, m_lastPath, qtFilter(filter),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty()) {
        m_lastPath = path;
    }
    return path;
}

std::optional<QColor> QtPrompts::chooseColor(const QColor& preset) {
    const QColor c = QColorDialog::getColor(preset, QApplication::activeWindow());
    if (!c.isValid()) {
        return std::nullopt;
    }
    return c;
}

void QtPrompts::beep() {
    QApplication::beep();
}

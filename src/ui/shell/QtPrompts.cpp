#include "QtPrompts.h"

#include "FileDialogs.h"
#include "TitleRoom.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QRegularExpression>

void QtPrompts::prepare(QMessageBox& box, const QString& text, const QString& title, Icon icon,
                        Buttons buttons) {
    box.setWindowTitle(title);
    box.setText(text);
    static constexpr QMessageBox::Icon Icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                  QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Question};
    box.setIcon(Icons[static_cast<int>(icon)]);
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::No);
    } else if (buttons == Buttons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Esc and the close box keep everything as it was.
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A box sizes itself to its text; a short text under a long title would leave the window
    // manager no room for the whole title beside its buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int room = widthForTitle(box, title);
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

QWidget* QtPrompts::dialogParent() const {
    if (QWidget* active = QApplication::activeWindow()) {
        m_lastOwner = active;
        return active;
    }
    if (m_lastOwner && m_lastOwner->isVisible()) {
        return m_lastOwner.data();
    }
    return m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr;
}

Prompts::Answer QtPrompts::message(const QString& text, const QString& title, Icon icon,
                                   Buttons buttons) {
    QMessageBox box(dialogParent());
    prepare(box, text, title, icon, buttons);
    const int pressed = box.exec();
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    case Buttons::YesNoCancel:
        if (pressed == QMessageBox::Yes) {
            return Answer::Yes;
        }
        return pressed == QMessageBox::No ? Answer::No : Answer::Cancel;
    case Buttons::Ok:
        break;
    }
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

QString QtPrompts::chooseFile(const QString& filter, FileDialogMode mode,
                              const DialogMemory::Start& start) {
    QFileDialog dialog(dialogParent());
    prepareFileDialog(
        dialog, filter,
        mode == FileDialogMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave, start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    return mode == FileDialogMode::SaveOfType
               ? withChosenExtension(path, dialog.selectedNameFilter())
               : path;
}

std::optional<QColor> QtPrompts::chooseColor(const QColor& preset) {
    const QColor c = QColorDialog::getColor(preset, dialogParent());
    if (!c.isValid()) {
        return std::nullopt;
    }
    return c;
}

void QtPrompts::beep() {
    QApplication::beep();
}

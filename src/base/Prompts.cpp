#include "Prompts.h"

#include <QFileInfo>

namespace {
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return canonicalA.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                                : canonicalA == QFileInfo(b).canonicalFilePath();
}
} // namespace

DialogMemory::Start Prompts::startOf(const QString& filter, DialogMemory::Purpose purpose,
                                     const QString& documentFile) const {
    return DialogMemory::startOf(filter, purpose, documentFile, m_projectFile,
                                 !m_kindsChosen.contains(DialogMemory::kindOf(filter)));
}

void Prompts::remember(const QString& filter, const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    m_kindsChosen.insert(DialogMemory::kindOf(filter));
    DialogMemory::remember(filter, path);
}

QString Prompts::openFile(const QString& filter, const QString& documentFile) {
    const QString path = chooseFile(filter, FileDialogMode::Open,
                                    startOf(filter, DialogMemory::Purpose::Open, documentFile));
    remember(filter, path);
    return path;
}

QString Prompts::saveFile(const QString& filter) {
    return askSave(filter, FileDialogMode::Save, DialogMemory::Purpose::Save, {});
}

QString Prompts::saveFileOfType(const QString& filter) {
    return askSave(filter, FileDialogMode::SaveOfType, DialogMemory::Purpose::Save, {});
}

QString Prompts::saveFileFor(const QString& filter, const QString& documentFile) {
    return askSave(filter, FileDialogMode::Save, DialogMemory::Purpose::SaveDocument, documentFile);
}

bool Prompts::confirmReplace(const QString& path) {
    return message(QStringLiteral("Файл %1 уже есть. Заменить его?").arg(path), ReplaceTitle,
                   Icon::Question, Buttons::YesNoDefaultNo) == Answer::Yes;
}

QString Prompts::askSave(const QString& filter, FileDialogMode mode, DialogMemory::Purpose purpose,
                         const QString& documentFile) {
    DialogMemory::Start start = startOf(filter, purpose, documentFile);
    for (;;) {
        const QString path = chooseFile(filter, mode, start);
        // Writing a document back to its own file replaces nothing the user would miss.
        if (path.isEmpty() || !QFileInfo::exists(path) || sameFile(path, documentFile) ||
            confirmReplace(path)) {
            remember(filter, path);
            return path;
        }
        // The dialog again, where the user was, to choose another name.
        start = {QFileInfo(path).absolutePath(), QFileInfo(path).fileName()};
    }
}

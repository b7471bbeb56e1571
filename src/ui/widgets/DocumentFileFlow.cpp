#include "DocumentFileFlow.h"

#include "Prompts.h"
#include "RecentFiles.h"

#include <utility>

DocumentFileFlow::DocumentFileFlow(Prompts& prompts, QString filter, QString recentKind)
    : m_prompts(prompts), m_filter(std::move(filter)), m_recentKind(std::move(recentKind)) {}

QString DocumentFileFlow::askSaveName(const QString& documentFile) {
    return m_prompts.saveFileFor(m_filter, documentFile);
}

bool DocumentFileFlow::finish(bool done, const QString& path, const QString& error, bool opened) {
    if (!done) {
        m_prompts.error(error);
        return false;
    }
    if (!m_recentKind.isEmpty()) {
        RecentFiles(m_recentKind).add(path);
    }
    // However it was opened, its folder is where the next file of its kind is looked for and
    // saved; the save dialog has remembered its own choice already.
    if (opened) {
        m_prompts.remember(m_filter, path);
    }
    return true;
}

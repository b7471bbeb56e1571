#include "ManagerList.h"

#include "Effect.h"
#include "MainModule.h"

std::optional<ManagerList::Refusal> ManagerList::refusal(const QString& path) const {
    if (m_state.ManagerCount >= MainModule::MaxListEntries) {
        return Refusal{QStringLiteral("Слишком много открытых эффектов"), Prompts::Icon::None};
    }
    QString error;
    // The whole file is read so that a damaged one is refused now, not when it is played.
    const std::optional<Effect> effect = readEffectFile(path, &error);
    if (!effect) {
        return Refusal{error, Prompts::Icon::Critical};
    }
    if (!deviceType(m_state.ProjectType).acceptsEffectType(effect->EffectType())) {
        return Refusal{QStringLiteral("Выбранный эффект не подходит к типу проекта"),
                       Prompts::Icon::Critical};
    }
    return std::nullopt;
}

bool ManagerList::holds(int line) const {
    return line >= 0 && line < m_state.ManagerCount;
}

bool ManagerList::remove(int line) {
    const int count = m_state.ManagerCount;
    if (line < 0 || line >= count) {
        return false;
    }
    for (int k = line + 1; k <= count; ++k) {
        m_state.ManagerPaths[k] = m_state.ManagerPaths[k + 1];
        m_state.ManagerNames[k] = m_state.ManagerNames[k + 1];
    }
    m_state.ManagerPaths[count].clear();
    m_state.ManagerNames[count].clear();
    // The range check above guarantees a count of at least 1, so this cannot wrap below 0.
    m_state.ManagerCount = static_cast<uint8_t>(count - 1);
    return true;
}

void ManagerList::insert(int line, const QString& path) {
    const int count = ++m_state.ManagerCount;
    for (int k = count; k > line + 1; --k) {
        m_state.ManagerPaths[k] = m_state.ManagerPaths[k - 1];
        m_state.ManagerNames[k] = m_state.ManagerNames[k - 1];
    }
    m_state.ManagerPaths[line + 1] = path;
    m_state.ManagerNames[line + 1] = fileNameOf(path);
}

QStringList ManagerList::names() const {
    QStringList out;
    for (int k = 1; k <= m_state.ManagerCount; ++k) {
        out << fileNameOf(m_state.ManagerPaths[k]);
    }
    return out;
}

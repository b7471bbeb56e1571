#include "ChannelNames.h"

namespace channel_names {

QString nameOf(const QStringList& names, int channel) {
    return channel >= 1 && channel <= names.size() ? names[channel - 1] : QString();
}

QString caption(const QStringList& names, int channel) {
    const QString name = nameOf(names, channel);
    return name.isEmpty() ? QString::number(channel) : QString::number(channel) + u' ' + name;
}

QString title(const QStringList& names, int channel) {
    const QString name = nameOf(names, channel);
    const QString number = QStringLiteral("Канал %1").arg(channel);
    return name.isEmpty() ? number : number + QStringLiteral(": ") + name;
}

QStringList tidied(const QStringList& names) {
    QStringList kept;
    for (const QString& name : names) {
        kept << name.trimmed();
    }
    while (!kept.isEmpty() && kept.last().isEmpty()) {
        kept.removeLast();
    }
    return kept;
}

std::optional<QString> problem(const QStringList& names) {
    if (names.size() > MostNames) {
        return QStringLiteral("Имён каналов не больше %1.").arg(MostNames);
    }
    for (int k = 0; k < names.size(); ++k) {
        if (names[k].trimmed().size() > LongestName) {
            return QStringLiteral("Имя канала %1 длиннее %2 знаков.").arg(k + 1).arg(LongestName);
        }
        for (const QChar c : names[k]) {
            if (c.category() == QChar::Other_Control) {
                return QStringLiteral("В имени канала %1 управляющий знак.").arg(k + 1);
            }
        }
    }
    return std::nullopt;
}

} // namespace channel_names

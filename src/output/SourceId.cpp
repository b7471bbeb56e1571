#include "SourceId.h"

#include <QUuid>

namespace {
const QString CidKey = QStringLiteral("network/cid");
}

QByteArray sourceCid(QSettings& settings) {
    const QByteArray kept = QByteArray::fromHex(settings.value(CidKey).toString().toLatin1());
    if (kept.size() == 16) {
        return kept;
    }
    // A missing or damaged identity is made anew; a random UUID is what receivers expect here.
    const QByteArray made = QUuid::createUuid().toRfc4122();
    settings.setValue(CidKey, QString::fromLatin1(made.toHex()));
    settings.sync();
    return made;
}

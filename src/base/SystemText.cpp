#include "SystemText.h"

#include <QJsonDocument>

#include <cerrno>

QString systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("в пути есть файл на месте папки");
    case EISDIR:
        return QStringLiteral("это папка");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске нет места");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EEXIST:
        return QStringLiteral("файл уже есть");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ELOOP:
        return QStringLiteral("ссылки в пути замкнуты в круг");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EBUSY:
        return QStringLiteral("устройство занято");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("устройства нет");
    case ENOTTY:
        return QStringLiteral("устройство не того вида");
    case EINVAL:
        return QStringLiteral("неверный аргумент");
    case EAGAIN:
        return QStringLiteral("ресурс временно недоступен");
    case EINTR:
        return QStringLiteral("вызов прерван");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case ETIMEDOUT:
        return QStringLiteral("время ожидания истекло");
    case ECONNREFUSED:
        return QStringLiteral("в соединении отказано");
    case ECONNRESET:
        return QStringLiteral("соединение сброшено");
    case ENETUNREACH:
        return QStringLiteral("сеть недоступна");
    case EHOSTUNREACH:
        return QStringLiteral("узел недоступен");
    case ENETDOWN:
        return QStringLiteral("сеть отключена");
    case EADDRNOTAVAIL:
        return QStringLiteral("адрес недоступен на этой машине");
    case EADDRINUSE:
        return QStringLiteral("адрес уже занят");
    case EMSGSIZE:
        return QStringLiteral("пакет слишком велик");
    case ENOBUFS:
        return QStringLiteral("не хватает буферов сети");
    case EPIPE:
        return QStringLiteral("другая сторона закрыла канал");
    case 0:
        return QStringLiteral("система не сказала почему");
    default:
        return QStringLiteral("ошибка системы номер %1").arg(error);
    }
}

QString jsonErrorText(const QJsonParseError& error) {
    switch (error.error) {
    case QJsonParseError::NoError:
        return {};
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("объект не закрыт");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("после имени нет двоеточия");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("массив не закрыт");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("между значениями нет запятой");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("неверное значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("текст оборван на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("неверное число");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("неверный знак после «\\»");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("текст не в UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("строка не закрыта");
    case QJsonParseError::MissingObject:
        return QStringLiteral("ждали объект");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("текст слишком велик");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишнее после конца");
    }
    return QStringLiteral("ошибка разбора номер %1").arg(int(error.error));
}

std::optional<QJsonObject> jsonObjectOf(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("не JSON (%1, позиция %2)")
                           .arg(jsonErrorText(parseError))
                           .arg(parseError.offset)
                     : QStringLiteral("нужен объект JSON");
        return std::nullopt;
    }
    return document.object();
}

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <optional>

// The system's reasons in the program's words. The system's own texts are English whatever the
// locale, so every reason that reaches a message is looked up here by its number.

// Why the system refused a call (`errno` as the call left it): the common numbers in words, the
// rest by their number.
QString systemErrorText(int error);

// What is wrong with a JSON text, as the reader saw it; the caller says where (`offset`).
QString jsonErrorText(const QJsonParseError& error);

// The object a JSON file holds, for the files whose whole text is one: none, with «не JSON
// (…, позиция N)» or «нужен объект JSON» in `error`, when the text is not one.
std::optional<QJsonObject> jsonObjectOf(const QByteArray& bytes, QString* error);

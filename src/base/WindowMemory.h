#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where the user last left each window (its place and size), kept in the program's settings by
// the window's object name; a window the user never moved has no entry.
std::optional<QRect> rememberedPlace(const QString& window);
void rememberPlace(const QString& window, const QRect& place);

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The names a project gives its channels, channel 1 first: what the rig's lamps are called where
// they hang («Крыша», «Окно слева»). A channel whose name is empty, or past the end of the list,
// has none and is shown by its number alone.
namespace channel_names {

constexpr int MostNames = 16;
constexpr int LongestName = 24;

// The name of `channel` (1..16), empty when it has none.
QString nameOf(const QStringList& names, int channel);
// The row header and the like: "3 Крыша", or "3".
QString caption(const QStringList& names, int channel);
// A tooltip: "Канал 3: Крыша", or "Канал 3".
QString title(const QStringList& names, int channel);

// The list as it is kept: each name without the blanks around it, and no empty names at the end.
QStringList tidied(const QStringList& names);
// What is wrong with a list a user or a file gives, in Russian; none when it can be kept.
std::optional<QString> problem(const QStringList& names);

} // namespace channel_names

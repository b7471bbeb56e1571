#pragma once

#include <QImage>
#include <QPoint>
#include <QStringList>

#include <array>
#include <vector>

// The demo installation: the front of a house at night with its lamp strings, and where the
// lamps of each of the sixteen channels hang on that picture.
QImage drawHouseFront();
std::array<std::vector<QPoint>, 16> houseLamps();
// What each channel's string is called where it hangs, channel 1 first.
QStringList houseChannelNames();

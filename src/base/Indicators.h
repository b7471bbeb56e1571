#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

// The grey a brightness 0..15 is shown in. The effects editor lifts every value by 15, so that
// even 0 is not pure black on its grid; the device players show 16 * v, so that 0 is black as
// the dark lamp is.
enum class GreyRule { Editor, Device };
QColor indicatorColor(uint8_t value, GreyRule rule);
// The colours of the sixteen indicator boxes for the channels' brightness, as the device players
// show them.
std::array<QColor, 16> deviceColours(const std::array<uint8_t, 16>& levels);

// A player's counter: the frame shown and the total, each in the form with the sign position,
// " 12/ 300".
QString counterText(long long shown, long long total);

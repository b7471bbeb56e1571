#pragma once

#include "FrameEncoding.h"

#include <array>
#include <cstdint>

// One DMX universe as it goes out on the network: 512 dmx of 0..255.
using DmxSlots = std::array<uint8_t, 512>;

// How a lamp level 0..15 becomes a slot level: the on/off project types light a slot fully only
// at 15, as their lamps do; the project types with 16 gradations spread them over the whole range.
enum class DmxLevels { OnOff, Sixteen };

DmxLevels dmxLevelsFor(uint8_t projectType);
uint8_t dmxLevel(uint8_t value, DmxLevels levels);

// The first and last slot address a user may start the sixteen channels at.
constexpr int FirstDmxAddress = 1;
constexpr int LastDmxAddress = 512 - 15;

// The sixteen channels in the dmx from `startAddress` (1..497, slot 1 first); every other slot
// is 0, so a receiver never keeps a level the show did not send.
DmxSlots dmxSlots(const FrameValues& values, int startAddress, DmxLevels levels);

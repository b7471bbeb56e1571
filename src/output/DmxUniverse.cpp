#include "DmxUniverse.h"

DmxLevels dmxLevelsFor(uint8_t projectType) {
    // Types 0 and 1 drive the LPT boards; every higher code is a controller with 16 gradations.
    return projectType <= 1 ? DmxLevels::OnOff : DmxLevels::Sixteen;
}

uint8_t dmxLevel(uint8_t value, DmxLevels levels) {
    if (levels == DmxLevels::OnOff) {
        return isOn(value) ? 255 : 0;
    }
    return static_cast<uint8_t>(17 * (value & 0x0F));
}

DmxSlots dmxSlots(const FrameValues& values, int startAddress, DmxLevels levels) {
    DmxSlots dmx{};
    for (size_t k = 0; k < values.size(); ++k) {
        dmx[static_cast<size_t>(startAddress - 1) + k] = dmxLevel(values[k], levels);
    }
    return dmx;
}

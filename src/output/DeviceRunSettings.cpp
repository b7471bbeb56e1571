#include "DeviceRunSettings.h"

#include "OutputDevices.h"

LiveRunSettings scheduleRunSettings(const ScheduleDevice& d, int passes) {
    LiveRunSettings settings;
    settings.device = d.device;
    settings.LptBase = d.lptBase;
    settings.ComPort = d.com;
    if (const std::optional<NetworkProtocol> protocol = outputDevices()[d.device].network) {
        NetworkSettings network;
        network.protocol = *protocol;
        network.host = d.host;
        network.universe = d.universe;
        network.startAddress = d.address;
        network.priority = d.priority;
        settings.network = network;
    }
    settings.passes = {passes == 0 ? 1 : passes, passes == 0};
    settings.intervalMs = d.intervalMs;
    return settings;
}

#pragma once

#include "NetworkSink.h"
#include "OutputSink.h"

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class PortIo;

// Where the sinks find their devices; each device takes what concerns it.
struct SinkSettings {
    PortIo* port = nullptr; // the parallel port's registers
    uint16_t LptBase = 0x378;
    int ComPort = 1;
    int frameTimeoutMs = 1000; // how long a frame may take to leave a serial line
    NetworkOutput network;     // where the network devices send, whichever protocol they speak
};

// What a device is wired to, and so which port settings concern it.
enum class DeviceLine { Lpt, Serial, Network };

// One output device as the user meets it, and how its sink is made. This table is the only
// place that tells devices apart: the dialog's device box, the play verb's --device names and
// the project types each device plays all come from it.
struct OutputDeviceInfo {
    const char* caption;  // entry of the transmission dialog's device box
    const char* name;     // the play verb's --device name
    uint8_t projectTypes; // bit t set: a project of type t plays on it
    std::unique_ptr<OutputSink> (*make)(const SinkSettings& settings);
    std::optional<NetworkProtocol> network; // the protocol of a network device
    DeviceLine line;

    // A type code above 3 (a project file can carry one) counts as 3.
    bool accepts(uint8_t projectType) const;
};

// In the order of the device box: a device's index is its entry in the box.
std::span<const OutputDeviceInfo> outputDevices();
// The index of a --device name, or -1.
int outputDeviceIndex(QAnyStringView name);
// Every --device name, for help and usage texts: "lpt8, lpt16 или com".
QString outputDeviceNames();
// The index of the first device that plays a project of this type: where a run starts unless
// the user chooses another.
int firstFittingDevice(uint8_t projectType);
// The devices that play a project of this type, for a refusal: their captions, quoted, or their
// --device names.
QString fittingDeviceCaptions(uint8_t projectType);
QString fittingDeviceNames(uint8_t projectType);

// The sink of device `device` (an index of outputDevices()). Nothing is opened yet.
std::unique_ptr<OutputSink> makeOutputSink(int device, const SinkSettings& settings);
// The same, made later where the sink is going to live (the output thread).
SinkMaker outputSinkMaker(int device, const SinkSettings& settings);

#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The one record of state that all windows share for the whole run. Windows read and write the
// fields in place; the operation that changes a field refreshes whatever shows it.
struct MainModule {
    // List slots count from 1; slot 0 is never used. Removing from the manager's list reads one
    // slot past the last entry, hence one slot more than the largest count.
    static constexpr int SlotCount = 257;
    static constexpr int MaxListEntries = 255;
    using PathSlots = std::array<QString, SlotCount>;

    uint8_t ProjectType = 0;

    uint8_t ManagerCount = 0;
    PathSlots ManagerPaths;
    PathSlots ManagerNames;

    uint8_t TrackCount = 0;
    PathSlots TrackPaths;
    PathSlots TrackNames;
    int32_t TrackFrames = 0;
    uint8_t TrackZoom = 5;

    bool ProjectDirty = false;
    bool AppClosing = false;
    QString AppFolder;
    bool DragArmed = false;

    // The new-effect wizard's last choice; the wizard outlives every effects editor window.
    uint8_t WizardType = 0;
    int16_t WizardFrames = 100;
    // The open project's names of its channels, channel 1 first (see ChannelNames.h); only the
    // project document changes them.
    QStringList ChannelNames;

    int16_t LptBase = 0x378;
    uint8_t ComPort = 1;
    bool PortDriverReady = false;
};

// What a device type code means to every window. A code above 3 (a project file can carry any
// byte) behaves as code 3 everywhere, so lookups go through deviceType(). Which live output
// devices play a type is told by the output device table.
struct DeviceType {
    uint8_t code;
    const char* caption;    // option text of the new-project dialog and the wizard
    int channels;           // 8 or 16
    int gradations;         // 2 (on/off) or 16
    const char* infoDevice; // "Устройство:" line of the project info box
    uint8_t maxEffectType;  // highest effect type code the manager admits
    bool simpleFirmware;    // firmware image kinds offered
    bool controllerFirmware;

    bool acceptsEffectType(uint8_t effectType) const { return effectType <= maxEffectType; }
};

const DeviceType& deviceType(uint8_t code);

// The project info box text: three lines joined by CR LF.
QString projectInfoText(uint8_t projectType);

// One byte from two channel values: a in the low nibble, the low four bits of b in the high one.
inline uint8_t PackNibbles(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a | ((b & 15) * 16));
}

// The folder the program's pictures are loaded from: the executable's own folder when the
// pictures lie beside it (a build tree), otherwise the installed data folder.
QString findAppFolder(const QString& executableFolder);

// The file name part of a stored path: the text after the last "/" or "\" (paths written on
// Windows use the backslash), or the whole path when it holds neither.
QString fileNameOf(const QString& path);

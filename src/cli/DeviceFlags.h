#pragma once

#include "LiveRun.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace cli {

// The flags that choose the output device and where it is, as the transmission dialog's device
// box and port settings do: --device, --lpt-base, --com, --host, --universe, --address,
// --priority. The verbs that send (play, test) read them alike.
class DeviceFlags {
public:
    DeviceFlags();
    void addTo(QCommandLineParser& parser) const;
    // The device and its port or network into `run`; the first thing wrong, in Russian, or an
    // empty text. Without --device the project plays on the first device that fits its type, as
    // the window offers; the project is the verb's first argument, and one that does not read is
    // refused later, with its reason.
    QString read(const QCommandLineParser& parser, LiveRunSettings& run) const;

private:
    QCommandLineOption m_device;
    QCommandLineOption m_lptBase;
    QCommandLineOption m_com;
    QCommandLineOption m_host;
    QCommandLineOption m_universe;
    QCommandLineOption m_address;
    QCommandLineOption m_priority;
};

// --interval, the run's frame interval, as the dialog's speed box offers it.
QCommandLineOption intervalFlag();

// Art-Net without --host has nowhere to go: the refusal's text, or an empty one.
QString hostRefusal(const LiveRunSettings& run);

// The number a flag gives: false, and the reason, when it is no whole number.
bool flagNumber(const QCommandLineParser& parser, const QCommandLineOption& option, int& target,
                QString* problem);

} // namespace cli

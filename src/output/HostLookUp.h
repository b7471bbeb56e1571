#pragma once

#include "Ipv4Address.h"

#include <QString>

#include <functional>
#include <vector>

// What looking up a host name found: its IPv4 addresses, or the name service's reason for none.
struct HostAddresses {
    std::vector<Ipv4Address> addresses;
    QString error; // empty when the name service answered, even with no address
};

// How a host name becomes addresses. It may take seconds (a name server that does not answer),
// and it blocks whoever calls it.
using HostLookUp = std::function<HostAddresses(const QString&)>;

// The system's name service (the hosts file, DNS), asked for IPv4 addresses only.
HostAddresses lookUpHost(const QString& host);

// A look-up that never waits, for tries made between the frames of a run: it answers with what
// the last look-up of the name found and starts a fresh one in the background, so every try finds
// the name as it was found since the try before. The first try hears that the name is being
// looked up.
HostLookUp lookUpWithoutWaiting(HostLookUp lookUp);

#pragma once

#include "addresses/EndpointSettings.h"

#include <QList>
#include <QStringList>

namespace lanque {

// Ports from `first` to `last`, both included.
struct PortRange {
    quint16 first = 0;
    quint16 last = 0;
};

// What the program's connections may reach, the engine's and the presence
// questions' alike.
struct ServiceReach {
    // Every connection goes to a host on these sites or is refused before it
    // leaves the machine. A site that is an address may be reached at that
    // address even where it is this machine's own.
    QStringList sites;
    // The ports a connection may go to.
    QList<PortRange> ports{{80, 80}, {443, 443}};
};

// The service sites, on the web's ports and any port a service host names.
ServiceReach serviceReachFor(const EndpointSettings &settings);

} // namespace lanque

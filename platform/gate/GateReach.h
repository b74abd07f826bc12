#pragma once

#include "platform/EngineModule.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace lanque::gate {

// Where the gate may take a connection of the engine: a host on the service
// sites, on a port the settings name, at an address on the public internet
// unless a site names that very address.
class GateReach final {
public:
    GateReach(QStringList sites, QList<PortRange> ports);

    // A name or address as the engine asked for it, and its port.
    bool mayAsk(const QString &host, quint16 port) const;
    // An address a name resolved to, or an address asked for.
    bool mayConnect(const QHostAddress &address) const;

private:
    QStringList m_sites;
    QList<PortRange> m_ports;
    QList<QHostAddress> m_named;
};

} // namespace lanque::gate

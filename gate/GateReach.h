#pragma once

#include "rules/ReachRule.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace lanque::gate {

// The program's reach rule, on the addresses and names the gate is given.
class GateReach final {
public:
    GateReach(QStringList sites, QList<PortRange> ports);

    // A name or address as the engine asked for it, and its port.
    bool mayAsk(const QString &host, quint16 port) const;
    // An address a name resolved to, or an address asked for.
    bool mayConnect(const QHostAddress &address) const;

private:
    ReachRule m_rule;
};

} // namespace lanque::gate

/*
 * Turns the Qt addresses and host strings the gate is given into the 16-byte form the reach rule
 * takes, and leaves each verdict to that rule.
 */
#include "gate/GateReach.h"

#include <algorithm>

namespace lanque::gate {

namespace {

IpAddress bytesOf(const QHostAddress &address) {
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    IpAddress bytes;
    std::copy(std::begin(v6.c), std::end(v6.c), bytes.begin());
    return bytes;
}

QList<IpAddress> namedAddresses(const QStringList &sites) {
    QList<IpAddress> named;
    for (const QString &site : sites) {
        // A host name parses as null and is skipped.
        if (const QHostAddress address(site); !address.isNull())
            named.append(bytesOf(address));
    }
    return named;
}

} // namespace

// `sites` is not moved: two arguments read it, in unspecified order.
GateReach::GateReach(QStringList sites, QList<PortRange> ports)
    : m_rule(sites, std::move(ports), namedAddresses(sites)) {}

bool GateReach::mayAsk(const QString &host, quint16 port) const {
    if (const QHostAddress address(host); !address.isNull())
        return m_rule.mayAskAddress(bytesOf(address), port);
    return m_rule.mayAskName(host, port);
}

bool GateReach::mayConnect(const QHostAddress &address) const {
    return m_rule.mayConnect(bytesOf(address));
}

} // namespace lanque::gate

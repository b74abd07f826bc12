#pragma once

#include "addresses/ServiceReach.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace lanque {

// An IP address in network order, as IPv6: an IPv4 address as ::ffff:a.b.c.d.
using IpAddress = std::array<quint8, 16>;

// The IPv4 address a.b.c.d, as IPv6.
IpAddress ipv4Address(quint32 address);

// Where the program's connections may go: a host on the service sites, on a
// port the settings name, at an address on the public internet unless a site
// names that very address. An address written in one of IPv4's IPv6 forms
// (::ffff:a.b.c.d, ::a.b.c.d, ::1, ::) is the IPv4 address it stands for.
class ReachRule final {
public:
    // `named`: the sites that are addresses.
    ReachRule(QStringList sites, QList<PortRange> ports, QList<IpAddress> named);

    // A name as a connection asks for it, and its port.
    bool mayAskName(const QString &name, quint16 port) const;
    // An address as a connection asks for it: only one a site names.
    bool mayAskAddress(const IpAddress &address, quint16 port) const;
    // An address a name resolved to, or an address asked for.
    bool mayConnect(const IpAddress &address) const;

private:
    bool portListed(quint16 port) const;

    QStringList m_sites;
    QList<PortRange> m_ports;
    QList<IpAddress> m_named;
};

} // namespace lanque

#include "platform/gate/GateReach.h"

#include "rules/SiteRule.h"

#include <utility>

namespace lanque::gate {

namespace {

// What an address a page could reach through a public name must not be:
// this machine, its link, its network, or nowhere in particular.
bool isPublic(const QHostAddress &address) {
    static const QList<std::pair<QHostAddress, int>> notPublic = [] {
        QList<std::pair<QHostAddress, int>> subnets;
        for (const char *subnet :
             {"0.0.0.0/8", "10.0.0.0/8", "100.64.0.0/10", "127.0.0.0/8", "169.254.0.0/16",
              "172.16.0.0/12", "192.0.0.0/24", "192.168.0.0/16", "198.18.0.0/15", "224.0.0.0/4",
              "240.0.0.0/4", "::/128", "::1/128", "fc00::/7", "fe80::/10", "ff00::/8",
              "64:ff9b::/96"})
            subnets.append(QHostAddress::parseSubnet(QString::fromLatin1(subnet)));
        return subnets;
    }();
    for (const auto &[network, length] : notPublic) {
        if (address.isInSubnet(network, length))
            return false;
    }
    return true;
}

// An IPv4 address written as IPv6 (::ffff:a.b.c.d) is the IPv4 address.
QHostAddress plain(const QHostAddress &address) {
    bool isIPv4 = false;
    const quint32 v4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(v4) : address;
}

bool isPlainName(const QString &host) {
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar c : host) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || c == u'-' || c == u'.' || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

GateReach::GateReach(QStringList sites, QList<PortRange> ports)
    : m_sites(std::move(sites))
    , m_ports(std::move(ports)) {
    for (const QString &site : m_sites) {
        if (const QHostAddress address(site); !address.isNull())
            m_named.append(plain(address));
    }
}

bool GateReach::mayAsk(const QString &host, quint16 port) const {
    bool listed = false;
    for (const PortRange &range : m_ports)
        listed = listed || (port >= range.first && port <= range.last);
    if (!listed)
        return false;
    // An address is on the sites only as a site names it, in its usual text.
    if (const QHostAddress address(host); !address.isNull())
        return m_named.contains(plain(address));
    return isPlainName(host) && hostIsOnSites(host, m_sites);
}

bool GateReach::mayConnect(const QHostAddress &address) const {
    const QHostAddress reached = plain(address);
    return isPublic(reached) || m_named.contains(reached);
}

} // namespace lanque::gate

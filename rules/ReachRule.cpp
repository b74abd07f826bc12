#include "rules/ReachRule.h"

#include "rules/SiteRule.h"

#include <algorithm>
#include <utility>

namespace lanque {

namespace {

struct Subnet {
    IpAddress network;
    int length; // bits
};

constexpr Subnet v4(quint8 a, quint8 b, quint8 c, quint8 d, int length) {
    return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, a, b, c, d}, 96 + length};
}

constexpr Subnet v6(quint8 first, quint8 second, int length) {
    return {{first, second}, length};
}

bool isIn(const IpAddress &address, const Subnet &subnet) {
    const int whole = subnet.length / 8;
    if (!std::equal(address.begin(), address.begin() + whole, subnet.network.begin()))
        return false;
    const int bits = subnet.length % 8;
    if (bits == 0)
        return true;
    const quint8 mask = quint8(0xff << (8 - bits));
    return (address[whole] & mask) == (subnet.network[whole] & mask);
}

// What an address a page could reach through a public name must not be:
// this machine, its link, its network, or nowhere in particular.
bool isPublic(const IpAddress &address) {
    static constexpr Subnet NotPublic[] = {
        v4(0, 0, 0, 0, 8),
        v4(10, 0, 0, 0, 8),
        v4(100, 64, 0, 0, 10),
        v4(127, 0, 0, 0, 8),
        v4(169, 254, 0, 0, 16),
        v4(172, 16, 0, 0, 12),
        v4(192, 0, 0, 0, 24),
        v4(192, 168, 0, 0, 16),
        v4(198, 18, 0, 0, 15),
        v4(224, 0, 0, 0, 4),
        v4(240, 0, 0, 0, 4),
        v6(0xfc, 0x00, 7),
        v6(0xfe, 0x80, 10),
        v6(0xff, 0x00, 8),
        // NAT64: an IPv4 address of any kind behind an IPv6 one.
        {{0x00, 0x64, 0xff, 0x9b}, 96},
    };
    return std::none_of(std::begin(NotPublic), std::end(NotPublic),
                        [&address](const Subnet &subnet) { return isIn(address, subnet); });
}

// An IPv4 address written as ::a.b.c.d (or :: or ::1) as the IPv4 address it
// stands for; any other as it is, ::ffff:a.b.c.d being how IPv4 is kept.
IpAddress plain(const IpAddress &address) {
    if (!std::all_of(address.begin(), address.begin() + 12, [](quint8 b) { return b == 0; }))
        return address;
    const quint32 low = quint32(address[12]) << 24 | quint32(address[13]) << 16 |
                        quint32(address[14]) << 8 | address[15];
    // ::1 is this machine, as 127.0.0.1 is.
    return ipv4Address(low == 1 ? 0x7f000001 : low);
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

IpAddress ipv4Address(quint32 address) {
    return {0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0xff,
            0xff,
            quint8(address >> 24),
            quint8(address >> 16),
            quint8(address >> 8),
            quint8(address)};
}

ReachRule::ReachRule(QStringList sites, QList<PortRange> ports, QList<IpAddress> named)
    : m_sites(std::move(sites))
    , m_ports(std::move(ports)) {
    for (const IpAddress &address : named)
        m_named.append(plain(address));
}

bool ReachRule::portListed(quint16 port) const {
    return std::any_of(m_ports.begin(), m_ports.end(), [port](const PortRange &range) {
        return port >= range.first && port <= range.last;
    });
}

bool ReachRule::mayAskName(const QString &name, quint16 port) const {
    return portListed(port) && isPlainName(name) && hostIsOnSites(name, m_sites);
}

bool ReachRule::mayAskAddress(const IpAddress &address, quint16 port) const {
    // An address is on the sites only as a site names it.
    return portListed(port) && m_named.contains(plain(address));
}

bool ReachRule::mayConnect(const IpAddress &address) const {
    const IpAddress reached = plain(address);
    return isPublic(reached) || m_named.contains(reached);
}

} // namespace lanque

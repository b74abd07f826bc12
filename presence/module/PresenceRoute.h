#pragma once

#include "addresses/ServiceReach.h"
#include "gate/SiteGate.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

namespace lanque::network {

// The one way out of a reach's questions: its gate, which takes only what
// the reach allows, looks up the names itself and refuses an address the
// sites do not name; and the connection pool that goes through it.
struct PresenceRoute {
    explicit PresenceRoute(const ServiceReach &reach)
        : way(gate::GateReach(reach.sites, reach.ports)) {
        network.setProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), way.port()));
    }
    gate::SiteGate way;
    // It has no cache and stores nothing; each question keeps its cookies out.
    QNetworkAccessManager network;
};

} // namespace lanque::network

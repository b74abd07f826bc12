#include "platform/PresenceModule.h"
#include "platform/gate/SiteGate.h"
#include "platform/network/NetworkLocator.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <map>

namespace lanque::network {

namespace {

// The one way out of a reach's questions: its gate, which takes only what
// the reach allows, looks up the names itself and refuses an address the
// sites do not name; and the connection pool that goes through it.
struct Route {
    explicit Route(const ServiceReach &reach)
        : way(gate::GateReach(reach.sites, reach.ports)) {
        network.setProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), way.port()));
    }
    gate::SiteGate way;
    // It has no cache and stores nothing; each question keeps its cookies out.
    QNetworkAccessManager network;
};

QString keyOf(const ServiceReach &reach) {
    QStringList key = reach.sites;
    for (const PortRange &range : reach.ports)
        key.append(QStringLiteral("%1-%2").arg(range.first).arg(range.last));
    return key.join(u' ');
}

class PresencePlugin final : public QObject, public PresenceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "lanque.PresenceModule/1")
    Q_INTERFACES(lanque::PresenceModule)
public:
    std::unique_ptr<Locator> createLocator(const ServiceReach &reach,
                                           std::chrono::milliseconds timeLimit) override {
        return std::make_unique<NetworkLocator>(
            [this, reach]() -> QNetworkAccessManager & { return routeFor(reach).network; }, reach,
            timeLimit);
    }

private:
    // Made on the first question of its reach, so that no thread or socket is
    // set up before a question needs it. A proxy the user has set for the
    // system is the gate's way out, as for the panes.
    Route &routeFor(const ServiceReach &reach) {
        const QString key = keyOf(reach);
        auto found = m_routes.find(key);
        if (found == m_routes.end())
            found = m_routes.emplace(key, std::make_unique<Route>(reach)).first;
        return *found->second;
    }

    std::map<QString, std::unique_ptr<Route>> m_routes;
};

} // namespace

} // namespace lanque::network

#include "PresencePlugin.moc"

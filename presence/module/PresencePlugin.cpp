#include "presence/PresenceModule.h"
#include "presence/module/NetworkAsker.h"
#include "presence/module/PresenceRoute.h"

#include <QObject>
#include <map>

namespace lanque::network {

namespace {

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
    std::unique_ptr<PresenceAsker> createAsker(const ServiceReach &reach,
                                               std::chrono::milliseconds timeLimit) override {
        return std::make_unique<NetworkAsker>(
            [this, reach]() -> QNetworkAccessManager & { return routeFor(reach).network; }, reach,
            timeLimit);
    }

private:
    // Made on the first question of its reach, so that no thread or socket is
    // set up before a question needs it. A proxy the user has set for the
    // system is the gate's way out, as for the panes.
    PresenceRoute &routeFor(const ServiceReach &reach) {
        const QString key = keyOf(reach);
        auto found = m_routes.find(key);
        if (found == m_routes.end())
            found = m_routes.emplace(key, std::make_unique<PresenceRoute>(reach)).first;
        return *found->second;
    }

    std::map<QString, std::unique_ptr<PresenceRoute>> m_routes;
};

} // namespace

} // namespace lanque::network

#include "PresencePlugin.moc"

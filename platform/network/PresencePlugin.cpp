#include "platform/PresenceModule.h"
#include "platform/network/NetworkLocator.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QObject>

namespace lanque::network {

namespace {

class PresencePlugin final : public QObject, public PresenceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "lanque.PresenceModule/1")
    Q_INTERFACES(lanque::PresenceModule)
public:
    std::unique_ptr<Locator> createLocator(const QStringList &sites,
                                           std::chrono::milliseconds timeLimit) override {
        return std::make_unique<NetworkLocator>(
            [this]() -> QNetworkAccessManager & { return network(); }, sites, timeLimit);
    }

private:
    QNetworkAccessManager &network() {
        if (!m_network) {
            // A proxy the user has set for the system is the way out, as for the panes.
            QNetworkProxyFactory::setUseSystemConfiguration(true);
            // It has no cache and stores nothing; each question keeps its cookies out.
            m_network = std::make_unique<QNetworkAccessManager>();
        }
        return *m_network;
    }

    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace

} // namespace lanque::network

#include "PresencePlugin.moc"

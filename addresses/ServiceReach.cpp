/*
 * Derives the allowed sites and ports from the settings, adding to the default ports.
 */
#include "addresses/ServiceReach.h"

#include <QUrl>

namespace lanque {

ServiceReach serviceReachFor(const EndpointSettings &settings) {
    ServiceReach reach{.sites = settings.ServiceSites};
    for (const QString &host :
         {settings.QqPresenceHost, settings.QqGroupHost, settings.WangwangHost,
          settings.TradeMessengerHost, settings.WangwangImageHost}) {
        // port() is -1 when the host names none; "img.example:8080" adds the range 8080 to 8080.
        const int port = QUrl(QStringLiteral("http://") + host).port();
        if (port > 0)
            reach.ports.append(PortRange{quint16(port), quint16(port)});
    }
    return reach;
}

} // namespace lanque

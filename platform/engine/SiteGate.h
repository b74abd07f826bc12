#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace lanque::engine {

// The one way out for the engine: an HTTP proxy on 127.0.0.1 that every
// connection of the engine goes through. It opens a connection only to a host
// on the service sites, for each request and each CONNECT, so no request,
// redirect or connection of a page can reach anything else.
class SiteGate final : public QObject {
    Q_OBJECT
public:
    explicit SiteGate(QStringList sites, QObject *parent = nullptr);

    // "127.0.0.1:PORT", for the engine's --proxy-server.
    QString address() const;

private:
    void onConnection();
    void route(QTcpSocket *client, const QByteArray &head, qsizetype headEnd);
    static void open(QTcpSocket *client, const QString &host, quint16 port, QByteArray first,
                     bool tunnel);
    static void refuse(QTcpSocket *client);

    const QStringList m_sites;
    QTcpServer m_server;
};

} // namespace lanque::engine

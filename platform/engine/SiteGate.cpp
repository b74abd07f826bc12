/*
 * Collects the request head of each accepted connection, checks the target's host against the
 * sites, then dials out and relays bytes both ways until a side closes. onConnection() buffers
 * until the blank line and passes the client to route(), which either ends it through refuse() or
 * calls open() with the bytes to send first. From then on signals alone drive the relay. The
 * client socket owns its outgoing socket, so deleting the client once it disconnects clears up the
 * whole connection.
 */
#include "platform/engine/SiteGate.h"

#include "rules/SchemePolicy.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

namespace lanque::engine {

namespace {

// A request head larger than this is no request of a service page.
constexpr qsizetype HeadLimit = 64 * 1024;
// What waits to go to the engine before the gate reads more from the service.
constexpr qint64 BacklogLimit = 1024 * 1024;

// The proxy the user has set for the system, if any, for an address the gate
// has let through: it stays the way out.
std::optional<std::pair<QString, quint16>> systemProxyFor(const QString &scheme, const QUrl &at) {
    QUrl address;
    address.setScheme(scheme);
    address.setHost(at.host());
    address.setPort(at.port());
    for (const QNetworkProxy &proxy :
         QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address))) {
        if (proxy.type() == QNetworkProxy::HttpProxy)
            return std::pair(proxy.hostName(), proxy.port());
    }
    return std::nullopt;
}

} // namespace

SiteGate::SiteGate(QStringList sites, QObject *parent)
    : QObject(parent)
    , m_sites(std::move(sites)) {
    connect(&m_server, &QTcpServer::newConnection, this, &SiteGate::onConnection);
    // Port 0 lets the system pick a free port, which address() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString SiteGate::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void SiteGate::onConnection() {
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        auto head = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, this, [this, client, head] {
            // Reads at most one byte past the limit: 65537 bytes without a blank line prove the
            // head too large, while whatever is still unread stays in the socket for open().
            head->append(client->read(HeadLimit + 1 - head->size()));
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) {
                if (head->size() > HeadLimit)
                    refuse(client);
                return;
            }
            // Drops this read handler, so later bytes are not taken for a head; the deleteLater
            // connection has the client as its receiver and stays.
            client->disconnect(this);
            route(client, *head, end);
        });
    }
}

void SiteGate::route(QTcpSocket *client, const QByteArray &head, qsizetype headEnd) {
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> line = head.left(lineEnd).split(' ');
    if (line.size() != 3)
        return refuse(client);
    const QByteArray &method = line.at(0);
    const QByteArray &target = line.at(1);
    // Bytes that came along after the head, such as the start of a body, have already left the
    // socket and would be lost unless handed to open().
    const QByteArray rest = head.mid(headEnd + 4);
    if (method == "CONNECT") {
        // The leading slashes make QUrl read host:port as an authority; without them the host
        // would pass for a scheme. A target with no port gives -1 and is refused.
        const QUrl authority(QStringLiteral("//") + QString::fromLatin1(target));
        const int port = authority.port();
        if (!authority.isValid() || port <= 0 || !hostIsOnSites(authority.host(), m_sites))
            return refuse(client);
        // Through the user's proxy, the CONNECT goes on as it came.
        if (const auto proxy = systemProxyFor(QStringLiteral("https"), authority))
            return open(client, proxy->first, proxy->second, head, false);
        return open(client, authority.host(), quint16(port), rest, true);
    }
    const QUrl url(QString::fromLatin1(target), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || !hostIsOnSites(url.host(), m_sites))
        return refuse(client);
    QByteArray path =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (path.isEmpty())
        path = "/";
    // One request a connection: the next one comes through the gate anew.
    const auto proxy = systemProxyFor(QStringLiteral("http"), url);
    // A proxy takes the whole address; a service, its path.
    QByteArray request = method + ' ' + (proxy ? target : path) + ' ' + line.at(2) + "\r\n";
    for (const QByteArray &header : head.mid(lineEnd + 2, headEnd - lineEnd - 2).split('\n')) {
        const QByteArray name = header.left(header.indexOf(':')).trimmed().toLower();
        if (name == "proxy-connection" || name == "connection" || name == "keep-alive" ||
            name == "proxy-authorization" || name.isEmpty())
            continue;
        request += header.trimmed() + "\r\n";
    }
    // The service closes after its answer, and that close is what ends the client in open().
    request += "Connection: close\r\n\r\n" + rest;
    if (proxy)
        return open(client, proxy->first, proxy->second, request, false);
    open(client, url.host(), quint16(url.port(80)), request, false);
}

void SiteGate::open(QTcpSocket *client, const QString &host, quint16 port, QByteArray first,
                    bool tunnel) {
    auto *service = new QTcpSocket(client);
    // With a bounded buffer the socket stops reading once pump() leaves 256 KiB in it, and TCP
    // then holds the service back.
    service->setReadBufferSize(256 * 1024);
    const auto pump = [client, service] {
        if (service->isOpen() && client->isOpen() && client->bytesToWrite() < BacklogLimit)
            client->write(service->readAll());
    };
    connect(service, &QTcpSocket::connected, client, [client, service, first, tunnel, pump] {
        if (tunnel)
            client->write("HTTP/1.1 200 Connection Established\r\n\r\n");
        // Order matters: first the bytes read along with the head, then those that arrived while
        // connecting, and only then the handler for later ones.
        service->write(first);
        service->write(client->readAll());
        QObject::connect(client, &QTcpSocket::readyRead, service, [client, service] {
            if (service->isOpen())
                service->write(client->readAll());
        });
        QObject::connect(service, &QTcpSocket::readyRead, client, pump);
        // Resumes a relay that stopped at the backlog limit: readyRead need not fire again for
        // bytes already buffered.
        QObject::connect(client, &QTcpSocket::bytesWritten, service, pump);
    });
    connect(service, &QTcpSocket::disconnected, client, [client, service] {
        if (!client->isOpen())
            return;
        client->write(service->readAll());
        client->disconnectFromHost();
    });
    // A service that cannot be reached is said to the engine as a refusal.
    connect(service, &QTcpSocket::errorOccurred, client, [client, service] {
        // Once connected, a 403 would land in the middle of the service's own bytes, so later
        // errors are left to the disconnected handler.
        if (!service->property("reached").toBool() && client->isOpen())
            refuse(client);
    });
    connect(service, &QTcpSocket::connected, service,
            [service] { service->setProperty("reached", true); });
    connect(client, &QTcpSocket::disconnected, service, [service] { service->abort(); });
    service->connectToHost(host, port);
}

void SiteGate::refuse(QTcpSocket *client) {
    if (!client->isOpen())
        return;
    client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    client->disconnectFromHost();
}

} // namespace lanque::engine

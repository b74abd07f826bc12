#include "gate/SiteGate.h"

#include "gate/ListenBacklog.h"
#include "gate/PeerOwner.h"
#include "gate/SocksProtocol.h"

#include <QHostInfo>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <unistd.h>
#include <utility>

namespace lanque::gate {

namespace {

// A greeting and a request together are under 600 bytes.
constexpr qsizetype HandshakeLimit = 1024;
// What the gate reads from a socket ahead of what it has passed on.
constexpr qint64 ReadAhead = 64 * 1024;
// After the system refused to hand over a connection, mostly for want of file
// descriptors: it is asked again no sooner than this.
constexpr std::chrono::milliseconds AcceptBackOff = std::chrono::milliseconds(100);

// One connection of the engine, from its greeting to the end of its tunnel.
class GateConnection final : public QObject {
public:
    GateConnection(qintptr descriptor, const GateReach &reach, const GateLimits &limits,
                   QObject *parent)
        : QObject(parent)
        , m_reach(reach)
        , m_limits(limits) {
        m_client.setParent(this);
        m_client.setSocketDescriptor(descriptor);
        // What comes is passed on as it comes: a proxy holds nothing back to
        // fill a segment.
        m_client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_client.setReadBufferSize(ReadAhead);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &GateConnection::end);
        m_timer.start(m_limits.request);
        connect(&m_client, &QTcpSocket::readyRead, this, &GateConnection::onClientBytes);
        connect(&m_client, &QTcpSocket::disconnected, this, &GateConnection::end);
        onClientBytes();
    }

private:
    enum class Stage { Greeting, Request, Opening, Open };

    void onClientBytes() {
        if (m_stage == Stage::Open)
            return pump(m_client, *m_service);
        if (m_stage == Stage::Opening)
            return;
        m_handshake += m_client.read(HandshakeLimit + 1 - m_handshake.size());
        if (m_handshake.size() > HandshakeLimit)
            return end();
        if (m_stage == Stage::Greeting) {
            const socks::Greeting greeting = socks::readGreeting(m_handshake);
            if (greeting.read == socks::Read::NeedMore)
                return;
            if (greeting.read == socks::Read::Bad || !greeting.offersNoAuth) {
                m_client.write(socks::greetingAnswer(false));
                return finish();
            }
            m_client.write(socks::greetingAnswer(true));
            m_handshake.remove(0, greeting.length);
            m_stage = Stage::Request;
        }
        const socks::Request request = socks::readRequest(m_handshake);
        if (request.read == socks::Read::NeedMore)
            return;
        if (request.read == socks::Read::Bad)
            return end();
        m_handshake.remove(0, request.length);
        if (request.command != socks::Command::Connect)
            return refuse(socks::Reply::CommandNotSupported);
        if (!m_reach.mayAsk(request.host, request.port))
            return refuse(socks::Reply::NotAllowed);
        open(request.host, request.port);
    }

    void open(const QString &host, quint16 port) {
        m_stage = Stage::Opening;
        m_timer.start(m_limits.connect);
        m_service = new QTcpSocket(this);
        m_service->setReadBufferSize(ReadAhead);
        connect(m_service, &QTcpSocket::connected, this, &GateConnection::onOpen);
        connect(m_service, &QTcpSocket::errorOccurred, this, &GateConnection::onServiceError);
        connect(m_service, &QTcpSocket::readyRead, this, [this] {
            if (m_stage == Stage::Open)
                pump(*m_service, m_client);
        });
        connect(m_service, &QTcpSocket::disconnected, this, [this] {
            m_serviceEnded = true;
            if (m_stage == Stage::Open)
                pump(*m_service, m_client);
        });
        connect(m_service, &QTcpSocket::bytesWritten, this, [this] { pump(m_client, *m_service); });
        connect(&m_client, &QTcpSocket::bytesWritten, this, [this] {
            if (m_stage == Stage::Open)
                pump(*m_service, m_client);
        });
        // A proxy the user has set for the system takes the name: what it
        // resolves to is its network's matter.
        const QList<QNetworkProxy> proxies =
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
                host, port, port == 443 ? QStringLiteral("https") : QStringLiteral("http")));
        const QNetworkProxy proxy = proxies.value(0, QNetworkProxy::NoProxy);
        if (proxy.type() == QNetworkProxy::HttpProxy ||
            proxy.type() == QNetworkProxy::Socks5Proxy) {
            m_service->setProxy(proxy);
            m_service->connectToHost(host, port);
            return;
        }
        m_service->setProxy(QNetworkProxy::NoProxy);
        m_port = port;
        if (const QHostAddress address(host); !address.isNull())
            return connectTo({address});
        QHostInfo::lookupHost(host, this,
                              [this](const QHostInfo &found) { connectTo(found.addresses()); });
    }

    void connectTo(const QList<QHostAddress> &addresses) {
        m_addresses.clear();
        for (const QHostAddress &address : addresses) {
            if (m_reach.mayConnect(address))
                m_addresses.append(address);
        }
        if (m_addresses.isEmpty())
            return refuse(addresses.isEmpty() ? socks::Reply::HostUnreachable
                                              : socks::Reply::NotAllowed);
        m_service->connectToHost(m_addresses.takeFirst(), m_port);
    }

    void onServiceError() {
        if (m_stage == Stage::Open)
            return;
        // The next address of the name, if it has one.
        if (!m_addresses.isEmpty()) {
            m_service->abort();
            return m_service->connectToHost(m_addresses.takeFirst(), m_port);
        }
        refuse(m_service->error() == QAbstractSocket::ConnectionRefusedError
                   ? socks::Reply::ConnectionRefused
                   : socks::Reply::HostUnreachable);
    }

    void onOpen() {
        m_service->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_stage = Stage::Open;
        m_timer.start(m_limits.idle);
        m_client.write(socks::replyTo(socks::Reply::Succeeded));
        m_service->write(std::exchange(m_handshake, {}));
        pump(m_client, *m_service);
        pump(*m_service, m_client);
    }

    // Passes on what `from` has while `to` has room, so a side that does not
    // read holds the other back instead of filling the program.
    void pump(QTcpSocket &from, QTcpSocket &to) {
        bool moved = false;
        while (from.bytesAvailable() > 0 && to.bytesToWrite() < m_limits.backlog) {
            to.write(from.read(m_limits.backlog - to.bytesToWrite()));
            moved = true;
        }
        if (moved)
            m_timer.start(m_limits.idle);
        // A service that has ended its side ends the engine's once all of it is passed on.
        if (&from == m_service && m_serviceEnded && from.bytesAvailable() == 0)
            m_client.disconnectFromHost();
    }

    void refuse(socks::Reply reply) {
        m_client.write(socks::replyTo(reply));
        finish();
    }

    // Closes the engine's side once what was written to it has gone.
    void finish() {
        m_stage = Stage::Opening;
        m_timer.start(m_limits.request);
        m_client.disconnectFromHost();
    }

    // Both sides at once: the service is told that the engine is done with it.
    void end() {
        if (m_service)
            m_service->abort();
        m_client.abort();
        deleteLater();
    }

    const GateReach &m_reach;
    const GateLimits &m_limits;
    QTcpSocket m_client;
    QTcpSocket *m_service = nullptr;
    QTimer m_timer; // the limit of the stage the connection is in
    Stage m_stage = Stage::Greeting;
    QByteArray m_handshake;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 0;
    bool m_serviceEnded = false;
};

} // namespace

class GateServer final : public QTcpServer {
public:
    GateServer(GateReach reach, GateLimits limits)
        : m_reach(std::move(reach))
        , m_limits(limits) {
        m_descendants.setMaxThreadCount(1);
        connect(this, &QTcpServer::acceptError, this, [this] {
            // The server has stopped accepting; it tries again later rather
            // than at once, which would only spin.
            pauseAccepting();
            QTimer::singleShot(AcceptBackOff, this, &QTcpServer::resumeAccepting);
        });
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        if (m_open >= m_limits.connections)
            return refuse(descriptor);
        const PeerLook look = lookAtPeer(descriptor);
        switch (look.verdict) {
        case PeerLook::Verdict::Ours:
            return serve(descriptor);
        case PeerLook::Verdict::Foreign:
            return refuse(descriptor);
        case PeerLook::Verdict::AskTheDescendants:
            break;
        }
        // Past a few waiting, another program is flooding the gate.
        if (m_asking >= AskingLimit)
            return refuse(descriptor);
        // The descendants are looked at off the accept path: another
        // program of this user that floods the gate holds up no connection
        // of this process's own.
        ++m_asking;
        m_descendants.start([this, descriptor, socket = look.socket] {
            const bool ours = descendantHolds(socket);
            QMetaObject::invokeMethod(
                this,
                [this, descriptor, ours] {
                    --m_asking;
                    if (ours && m_open < m_limits.connections)
                        serve(descriptor);
                    else
                        refuse(descriptor);
                },
                Qt::QueuedConnection);
        });
    }

private:
    void serve(qintptr descriptor) {
        ++m_open;
        auto *connection = new GateConnection(descriptor, m_reach, m_limits, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_open; });
    }
    static void refuse(qintptr descriptor) { ::close(int(descriptor)); }

    const GateReach m_reach;
    const GateLimits m_limits;
    int m_open = 0;
    // Connections whose descendants are being looked at, and how many may wait.
    int m_asking = 0;
    static constexpr int AskingLimit = 16;
    // One look at a time: what it reads of /proc it keeps a while. Last, so
    // that it is waited for before anything else goes.
    QThreadPool m_descendants;
};

SiteGate::SiteGate(GateReach reach, GateLimits limits, QObject *parent)
    : SiteGate(std::move(reach), limits, -1, parent) {}

SiteGate::SiteGate(GateReach reach, GateLimits limits, qintptr listening, QObject *parent)
    : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("lanque-gate"));
    m_server = new GateServer(std::move(reach), limits);
    m_server->moveToThread(&m_thread);
    m_thread.start();
    // Listening from the thread itself: its event loop is up, descriptors and
    // all, before anyone may connect.
    QMetaObject::invokeMethod(
        m_server,
        [server = m_server, listening] {
            if (listening >= 0) {
                server->setSocketDescriptor(listening);
                return server->serverPort();
            }
            server->setListenBacklogSize(ListenBacklog);
            server->listen(QHostAddress::LocalHost, 0);
            return server->serverPort();
        },
        Qt::BlockingQueuedConnection, &m_port);
}

SiteGate::~SiteGate() {
    QMetaObject::invokeMethod(
        m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString SiteGate::address() const {
    return QStringLiteral("socks5://127.0.0.1:%1").arg(m_port);
}

} // namespace lanque::gate

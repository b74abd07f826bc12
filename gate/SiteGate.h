#pragma once

#include "gate/GateReach.h"

#include <QObject>
#include <QThread>
#include <chrono>

namespace lanque::gate {

class GateServer;

// How much the gate gives a connection.
struct GateLimits {
    // Connections of the engine at once; a further one is closed.
    int connections = 256;
    // From the connection to its whole request.
    std::chrono::milliseconds request = std::chrono::seconds(10);
    // From the request to the service's answer to the connection.
    std::chrono::milliseconds connect = std::chrono::seconds(15);
    // A tunnel through which nothing has gone for this long is closed.
    std::chrono::milliseconds idle = std::chrono::minutes(5);
    // Bytes waiting to go to one side before the gate reads more from the other.
    qint64 backlog = 256 * 1024;
};

// The one way out for the engine and the presence questions: a SOCKS 5 proxy
// on 127.0.0.1, in a thread of its own, that only this program's processes
// may use. It takes a
// connection to a name on the service sites and a port the settings name,
// resolves the name itself, and passes bytes both ways without reading them.
// A proxy the user has set for the system stays the way out.
class SiteGate final : public QObject {
    Q_OBJECT
public:
    explicit SiteGate(GateReach reach, GateLimits limits = {}, QObject *parent = nullptr);
    // On `listening`, a socket already bound to 127.0.0.1 and listening, that
    // another process made: its port was known before this one started.
    SiteGate(GateReach reach, GateLimits limits, qintptr listening, QObject *parent = nullptr);
    ~SiteGate() override;

    quint16 port() const { return m_port; }
    // "socks5://127.0.0.1:PORT", for the engine's --proxy-server.
    QString address() const;

private:
    QThread m_thread;
    GateServer *m_server = nullptr; // lives in m_thread
    quint16 m_port = 0;
};

} // namespace lanque::gate

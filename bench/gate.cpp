// What the engine's gate adds to a request on loopback: requests to the
// stand-in, by turns straight and through the gate (its handshake, its checks,
// its tunnel), each on a connection of its own as the engine's first is.
//   bench_gate HOST:PORT REQUESTS
// prints "direct_ms X" and "gate_ms Y" for each request.
#include "gate/SiteGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <cstdio>

using namespace lanque;

namespace {

constexpr int Waiting = 5000;

// One request and its whole answer, in milliseconds; -1 when it failed.
double ask(quint16 port, quint16 gate) {
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, gate ? gate : port);
    if (!socket.waitForConnected(Waiting))
        return -1;
    if (gate) {
        socket.write(QByteArray("\x05\x01\x00", 3));
        QByteArray request("\x05\x01\x00\x01\x7f\x00\x00\x01", 8);
        request += char(port >> 8);
        request += char(port & 0xff);
        QByteArray answer;
        while (answer.size() < 2 && socket.waitForReadyRead(Waiting))
            answer += socket.read(2 - answer.size());
        socket.write(request);
        QByteArray reply;
        while (reply.size() < 10 && socket.waitForReadyRead(Waiting))
            reply += socket.read(10 - reply.size());
        if (answer != QByteArray("\x05\x00", 2) || reply.size() != 10 || reply.at(1) != 0)
            return -1;
    }
    socket.write("GET /pa HTTP/1.1\r\nHost: bench\r\n\r\n");
    QByteArray response;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(Waiting))
        response += socket.readAll();
    response += socket.readAll();
    return response.startsWith("HTTP/1.1 200") ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const quint16 port = quint16(QByteArray(argv[1]).split(':').last().toUInt());
    const int requests = QByteArray(argv[2]).toInt();
    gate::SiteGate gate(gate::GateReach({QStringLiteral("127.0.0.1")}, {{port, port}}));
    for (int i = 0; i < requests; ++i) {
        std::printf("direct_ms %.3f\n", ask(port, 0));
        std::printf("gate_ms %.3f\n", ask(port, gate.port()));
    }
    return 0;
}

#include "tests/support/LoopbackServer.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>

namespace lanque::test {

LoopbackServer::LoopbackServer(Handler handler, const QString &address, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
    m_server.listen(QHostAddress(address), 0);
}

QString LoopbackServer::host() const {
    return QStringLiteral("%1:%2").arg(m_server.serverAddress().toString()).arg(port());
}

QString LoopbackServer::url(const QString &pathAndQuery) const {
    return QStringLiteral("http://") + host() + pathAndQuery;
}

LoopbackServer::Response LoopbackServer::page(const QByteArray &html, int status) {
    Response response;
    response.status = status;
    response.body = html;
    return response;
}

LoopbackServer::Response LoopbackServer::redirect(const QByteArray &location) {
    Response response;
    response.status = 302;
    response.location = location;
    return response;
}

LoopbackServer::Response LoopbackServer::image(const QByteArray &png) {
    Response response;
    response.contentType = "image/png";
    response.body = png;
    return response;
}

quint16 LoopbackServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackServer::onConnection() {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            socket->disconnect(this);
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            const QByteArray target = line.size() > 1 ? line.at(1) : QByteArray();
            targets.append(target);
            const Response response = m_handler(target);
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(response.delayMs, this, [this, guarded, response] {
                if (guarded)
                    answer(guarded, response);
            });
        });
    }
}

void LoopbackServer::answer(QTcpSocket *socket, const Response &response) {
    if (!response.answered)
        return;
    if (!response.raw.isEmpty()) {
        socket->write(response.raw);
        socket->disconnectFromHost();
        return;
    }
    const qint64 length = response.streamed ? response.streamed : response.body.size();
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
    reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!response.location.isEmpty())
        reply += "Location: " + response.location + "\r\n";
    reply += response.headers;
    reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + response.body;
    socket->write(reply);
    if (response.streamed)
        stream(socket, response.streamed);
    else
        socket->disconnectFromHost();
}

void LoopbackServer::stream(QTcpSocket *socket, qint64 remaining) {
    // The next piece goes out when the peer has taken the last one, so the
    // body is sent only as fast as it is read.
    constexpr qint64 Piece = 64 * 1024;
    const QByteArray filler(Piece, 'x');
    auto left = std::make_shared<qint64>(remaining);
    const auto more = [this, socket, left, filler] {
        if (socket->bytesToWrite() > 0)
            return;
        if (*left <= 0) {
            socket->disconnectFromHost();
            return;
        }
        const qint64 size = std::min(*left, qint64(filler.size()));
        socket->write(filler.constData(), size);
        *left -= size;
        streamedBytes += size;
    };
    connect(socket, &QTcpSocket::bytesWritten, this, more);
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++streamsClosed; });
    more();
}

QByteArray solidPng(int width, int height, Qt::GlobalColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

} // namespace lanque::test

// A stand-in of the QQ and Wangwang services on 127.0.0.1 that answers every
// request after a fixed delay. Prints its port, then serves until killed.
//   bench_standin DELAY_MS
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

QByteArray png(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray answer(const QByteArray &target) {
    const QByteArray path = target.split('?').first();
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
    QByteArray body;
    if (path == "/online.ww") {
        head = "HTTP/1.1 302 Found\r\nLocation: /online.gif\r\n";
    } else if (path == "/pa") {
        body = png(77, 22);
    } else {
        body = png(77, 19);
    }
    return head + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const int delayMs = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request, delayMs] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n"))
                    return;
                const QByteArray target = request->split(' ').value(1);
                QPointer<QTcpSocket> guarded(socket);
                QTimer::singleShot(delayMs, [guarded, reply = answer(target)] {
                    if (guarded) {
                        guarded->write(reply);
                        guarded->disconnectFromHost();
                    }
                });
            });
        }
    });
    std::printf("%d\n", server.serverPort());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSize>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

namespace lanque::test {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, standing in for a
// remote service. Every connection gets one answer and is closed. As a
// proxy, it takes a CONNECT and answers the request that comes through.
class LoopbackServer final : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html"; // none is sent when empty
        QByteArray body;
        QByteArray location; // sent as Location when not empty
        QByteArray headers;  // further header lines, each ending in \r\n
        int delayMs = 0;
        bool answered = true; // false: the connection is held open and nothing is sent
        QByteArray raw;       // when not empty, sent as it is instead of a reply, then closed
        qint64 streamed = 0;  // when not 0, a body of this many filler bytes, sent as read
    };
    using Handler = std::function<Response(const QByteArray &target)>;

    // Listens on `address`, a loopback address: 127.0.0.1 unless told
    // otherwise, on `port` or else one the system picks.
    explicit LoopbackServer(Handler handler, const QString &address = QStringLiteral("127.0.0.1"),
                            quint16 port = 0, QObject *parent = nullptr);
    bool isListening() const { return m_server.isListening(); }

    quint16 port() const { return m_server.serverPort(); }
    // "ADDRESS:PORT", as a host setting.
    QString host() const;
    QString url(const QString &pathAndQuery) const;

    // The request targets (path and query, as sent; through a tunnel, the
    // whole address) in the order they arrived, and each request's head: its
    // request line and headers.
    QList<QByteArray> targets;
    QList<QByteArray> heads;
    // As a proxy, the host and port of each tunnel asked for.
    QList<QByteArray> tunnels;
    // The targets whose answer's time has come, in that order, whether or not
    // the peer still waited for it.
    QList<QByteArray> due;
    // Connections accepted, whether or not a request came on them.
    int connections = 0;
    // Bytes of streamed bodies written so far, and streams the peer closed.
    qint64 streamedBytes = 0;
    int streamsClosed = 0;

    // Stops listening: from now on a connection is refused.
    void close() { m_server.close(); }

    static Response page(const QByteArray &html, int status = 200);
    static Response redirect(const QByteArray &location);
    static Response image(const QByteArray &png);

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 closedPort();

private:
    void onConnection();
    void answer(QTcpSocket *socket, const Response &response);
    void stream(QTcpSocket *socket, qint64 remaining);

    Handler m_handler;
    QTcpServer m_server;
};

// `bytes` as one gzip member, compressed at `level`.
QByteArray gzipped(const QByteArray &bytes, int level = 9);

// A gzip body, in a few kilobytes a mebibyte, that inflates to that many
// mebibytes of zeros.
QByteArray gzipOfZeros(int mebibytes);

// A looping GIF of `frames` frames of one colour (green), each `frame` large
// on a picture `screen` large, shown `delayMs` each: a frame far larger than
// its picture is a few kilobytes.
QByteArray gifOfOneColour(QSize screen, QSize frame, int frames, int delayMs);

// A one-frame GIF of `frame`'s size whose LZW codes are `codes`, each of
// three bits (4 is the clear code, 5 the end, 6 the first free one).
QByteArray gifOfCodes(QSize frame, const QList<int> &codes);

// A one-frame GIF of colour 0 whose codes make `pixels` pixels, however many
// the frame has.
QByteArray gifWhoseCodesMake(QSize frame, qint64 pixels);

// A green progressive JPEG of `size` in `scans` scans, at least as many as
// the encoder writes: its last scan is sent again for the rest.
QByteArray progressiveJpeg(QSize size, int scans);

// A PNG of one colour, drawn at run time.
QByteArray solidPng(int width, int height, Qt::GlobalColor colour);

// An endlessly looping GIF whose frames are each one of `colours` (at most
// four), shown `delayMs` each.
QByteArray animatedGif(int width, int height, const QList<QColor> &colours, int delayMs);

} // namespace lanque::test

#include "tests/support/LoopbackServer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>
#include <zlib.h>

namespace lanque::test {

LoopbackServer::LoopbackServer(Handler handler, const QString &address, quint16 port,
                               QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
    m_server.listen(QHostAddress(address), port);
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
        ++connections;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        auto tunnelled = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request, tunnelled] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            const QByteArray asked = line.size() > 1 ? line.at(1) : QByteArray();
            // As a proxy a tunnel is opened, and what comes through it is
            // answered here as well, as the address a proxy without a tunnel
            // would have been asked for.
            if (line.first() == "CONNECT") {
                tunnels.append(asked);
                *tunnelled = asked.endsWith(":80") ? asked.chopped(3) : asked;
                request->remove(0, request->indexOf("\r\n\r\n") + 4);
                socket->write("HTTP/1.1 200 Connection Established\r\n\r\n");
                return;
            }
            const QByteArray target = tunnelled->isEmpty() || !asked.startsWith('/')
                                          ? asked
                                          : "http://" + *tunnelled + asked;
            targets.append(target);
            heads.append(request->left(request->indexOf("\r\n\r\n")));
            socket->disconnect(this);
            const Response response = m_handler(target);
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(response.delayMs, this, [this, guarded, response, target] {
                due.append(target);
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
    if (!response.contentType.isEmpty())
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

QByteArray gzipped(const QByteArray &bytes, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray gzipOfZeros(int mebibytes) {
    // One mebibyte of zeros as deflate blocks that stand alone (a full flush
    // ends them byte-aligned and forgets the window), repeated, then a last
    // empty block: made in milliseconds, whatever it inflates to.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out(64 * 1024, '\0');
    const auto run = [&](const QByteArray &in, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return out.left(out.size() - z.avail_out);
    };
    const QByteArray mebibyte = run(zeros, Z_FULL_FLUSH);
    const QByteArray last = run(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    // No inflater reaches the checksum at the end; it is left at zero.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzip += mebibyte.repeated(mebibytes) + last;
    gzip += QByteArray(4, '\0');
    const quint32 size = quint32(qint64(mebibytes) * 1024 * 1024);
    for (int shift = 0; shift < 32; shift += 8)
        gzip += char((size >> shift) & 0xff);
    return gzip;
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

namespace {

// LZW codes, packed from the lowest bit up as a GIF holds them.
class CodePacker {
public:
    void put(int code, int width) {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_packed += char(m_bits & 0xff);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray packed() const { return m_count > 0 ? m_packed + char(m_bits & 0xff) : m_packed; }

private:
    QByteArray m_packed;
    quint32 m_bits = 0;
    int m_count = 0;
};

// A looping GIF of four colours at most, its frames at its top left, each
// of two-bit colours.
class GifWriter {
public:
    GifWriter(QSize screen, const QList<QColor> &colours) {
        m_gif = "GIF89a";
        word(screen.width());
        word(screen.height());
        byte(0xf1); // a global table of four colours
        byte(0);
        byte(0);
        for (int i = 0; i < 4; ++i) {
            const QColor colour = colours.value(i, Qt::black);
            byte(colour.red());
            byte(colour.green());
            byte(colour.blue());
        }
        for (int value : {0x21, 0xff, 0x0b})
            byte(value);
        m_gif += "NETSCAPE2.0";
        for (int value : {0x03, 0x01, 0x00, 0x00, 0x00}) // loop for ever
            byte(value);
    }
    void frame(QSize size, int delayMs, const QByteArray &packed) {
        for (int value : {0x21, 0xf9, 0x04, 0x04})
            byte(value);
        word(delayMs / 10);
        byte(0);
        byte(0);
        byte(0x2c);
        word(0);
        word(0);
        word(size.width());
        word(size.height());
        byte(0);
        byte(2); // the smallest code size: codes of three bits to begin with
        for (qsizetype at = 0; at < packed.size(); at += 255) {
            const QByteArray block = packed.mid(at, 255);
            byte(int(block.size()));
            m_gif += block;
        }
        byte(0);
    }
    QByteArray end() { return m_gif + char(0x3b); }

private:
    void byte(int value) { m_gif += char(value & 0xff); }
    void word(int value) {
        byte(value);
        byte(value >> 8);
    }
    QByteArray m_gif;
};

// `pixels` of colour 0 in LZW codes: each code the run so far and one more,
// up to the longest the table holds, which is then sent again and again (no
// clear code), as an encoder does that lets the table fill.
QByteArray codesOfOneColour(qint64 pixels) {
    CodePacker codes;
    int width = 3;
    codes.put(4, width); // clear
    int next = 6;
    qint64 left = pixels;
    qint64 length = 1;
    while (left > 0) {
        const qint64 run = std::min(length, left);
        codes.put(run == 1 ? 0 : int(4 + run), width);
        left -= run;
        if (next < 4096) {
            ++next;
            // A decoder adds each code a code later than its encoder does.
            if (next > (1 << width) && width < 12)
                ++width;
            ++length;
        }
    }
    codes.put(5, width); // the end
    return codes.packed();
}

} // namespace

QByteArray gifOfCodes(QSize frame, const QList<int> &codes) {
    CodePacker packer;
    for (const int code : codes)
        packer.put(code, 3);
    GifWriter gif(frame, {Qt::green});
    gif.frame(frame, 100, packer.packed());
    return gif.end();
}

QByteArray gifOfOneColour(QSize screen, QSize frame, int frames, int delayMs) {
    const QByteArray codes = codesOfOneColour(qint64(frame.width()) * frame.height());
    GifWriter gif(screen, {Qt::green});
    for (int i = 0; i < frames; ++i)
        gif.frame(frame, delayMs, codes);
    return gif.end();
}

QByteArray gifWhoseCodesMake(QSize frame, qint64 pixels) {
    GifWriter gif(frame, {Qt::green});
    gif.frame(frame, 0, codesOfOneColour(pixels));
    return gif.end();
}

QByteArray progressiveJpeg(QSize size, int scans) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(100);
    writer.write(picture);
    // The last scan again and again, before the end of the picture, as
    // often as it takes.
    const int written = int(jpeg.count("\xff\xda"));
    const qsizetype lastScan = jpeg.lastIndexOf("\xff\xda");
    const qsizetype end = jpeg.lastIndexOf("\xff\xd9");
    return jpeg.left(end) +
           jpeg.mid(lastScan, end - lastScan).repeated(std::max(0, scans - written)) +
           jpeg.mid(end);
}

QByteArray animatedGif(int width, int height, const QList<QColor> &colours, int delayMs) {
    GifWriter gif(QSize(width, height), colours);
    for (int frame = 0; frame < colours.size(); ++frame) {
        // Every pixel as a clear code and its colour, so the table never grows
        // and no compression is needed; then the end code.
        CodePacker codes;
        for (int i = 0; i < width * height; ++i) {
            codes.put(4, 3);
            codes.put(frame, 3);
        }
        codes.put(5, 3);
        gif.frame(QSize(width, height), delayMs, codes.packed());
    }
    return gif.end();
}

} // namespace lanque::test

/*
 * Turns a stream socket into whole messages both ways, and packs the engine's options into the
 * payload of the Start message. Outgoing frames gather in m_out and leave as the socket takes
 * them; incoming bytes gather in m_in and are cut into frames, one for each event loop turn. On a
 * running channel a broken header or the peer's end closes the socket and is told through
 * closed(). readOne works without any of this state, on a bare socket.
 */
#include "engine/channel/EngineChannel.h"

#include <QPointer>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace lanque::channel {

namespace {

constexpr qsizetype HeaderSize = 8;

struct Header {
    quint32 length;
    quint16 version;
    quint16 message;
};

// Big-endian, at offsets 0, 4 and 6: the bytes 00 00 00 04 00 01 00 0A announce 4 bytes of
// payload, version 1, message 10 (Ping).
Header headerOf(const char *bytes) {
    return {qFromBigEndian<quint32>(bytes), qFromBigEndian<quint16>(bytes + 4),
            qFromBigEndian<quint16>(bytes + 6)};
}

// Judged on the header alone, so that a length past the limit is turned down before its payload is
// waited for.
bool acceptable(const Header &header) {
    return header.version == Version && header.length <= PayloadLimit && isKnown(header.message);
}

} // namespace

// Two ranges, 1 to 11 and 100 to 106; the numbers between belong to no message.
bool isKnown(quint16 message) {
    return (message >= FirstMessage && message <= LastWindowMessage) ||
           (message >= quint16(Message::Ready) && message <= LastEngineMessage);
}

FrameChannel::FrameChannel(int socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket) {
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_socket, F_SETFD, FD_CLOEXEC);
    m_readable = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &FrameChannel::readAvailable);
    m_writable = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Write);
    // Off while nothing is queued: a socket with room counts as writable all the time and would
    // keep waking the event loop.
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &FrameChannel::writeQueued);
}

FrameChannel::~FrameChannel() {
    close();
}

void FrameChannel::close() {
    if (m_socket < 0)
        return;
    // Destroyed before the descriptor closes, so that neither watches a number the system may give
    // out again.
    m_readable.reset();
    m_writable.reset();
    ::close(m_socket);
    m_socket = -1;
}

void FrameChannel::fail() {
    if (m_socket < 0)
        return;
    // Closed first: m_socket is then -1, and a second failure returns above without another
    // closed().
    close();
    Q_EMIT closed();
}

void FrameChannel::send(Message message, const QByteArray &payload) {
    if (m_socket < 0)
        return;
    char header[HeaderSize];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    qToBigEndian<quint16>(Version, header + 4);
    qToBigEndian<quint16>(quint16(message), header + 6);
    m_out.append(header, HeaderSize);
    m_out.append(payload);
    writeQueued();
}

void FrameChannel::writeQueued() {
    while (!m_out.isEmpty() && m_socket >= 0) {
        const ssize_t written =
            ::send(m_socket, m_out.constData(), size_t(m_out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // The socket is full: the rest stays in m_out, and the write notifier, turned on
            // below, resumes it.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            // The peer is gone; its end is read as the channel's end.
            m_out.clear();
            break;
        }
        m_out.remove(0, written);
    }
    if (m_writable)
        m_writable->setEnabled(!m_out.isEmpty());
}

void FrameChannel::readAvailable() {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0)
            return fail();
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return fail();
        }
        m_in.append(buffer, got);
    }
    deliverLater();
}

void FrameChannel::deliverLater() {
    // One delivery at most is queued, however many reads come before it runs.
    if (std::exchange(m_deliveryDue, true))
        return;
    QMetaObject::invokeMethod(this, &FrameChannel::deliverOne, Qt::QueuedConnection);
}

void FrameChannel::deliverOne() {
    m_deliveryDue = false;
    if (m_socket < 0 || m_in.size() < HeaderSize)
        return;
    const Header header = headerOf(m_in.constData());
    if (!acceptable(header))
        return fail();
    // The payload is still on its way; the read that brings more of it schedules the next try.
    if (m_in.size() < HeaderSize + qsizetype(header.length))
        return;
    // Taken off before it is told of: a receiver may close the channel.
    const QByteArray payload = m_in.mid(HeaderSize, header.length);
    m_in.remove(0, HeaderSize + header.length);
    // A receiver may also delete the channel while it handles the frame.
    const QPointer<FrameChannel> self(this);
    Q_EMIT received(Message(header.message), payload);
    // After what the receiver left for the event loop.
    if (self)
        deliverLater();
}

// Asks for no more than the frame still lacks, so that later frames stay in the socket for the
// next reader. With a payload of 20 bytes, `wanted` is 8 at first and 28 once the header is in;
// with none it stays 8 and the loop ends.
std::optional<FrameChannel::Frame> FrameChannel::readOne(int socket,
                                                         std::chrono::milliseconds limit) {
    QByteArray bytes;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    qsizetype wanted = HeaderSize;
    while (bytes.size() < wanted) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::recv(
            socket, buffer, size_t(std::min<qsizetype>(sizeof buffer, wanted - bytes.size())), 0);
        if (got <= 0)
            return std::nullopt;
        bytes.append(buffer, got);
        if (bytes.size() == HeaderSize) {
            const Header header = headerOf(bytes.constData());
            if (!acceptable(header))
                return std::nullopt;
            wanted = HeaderSize + header.length;
        }
    }
    const Header header = headerOf(bytes.constData());
    return Frame{Message(header.message), bytes.mid(HeaderSize)};
}

} // namespace lanque::channel

#include "engine/channel/EngineSession.h"

namespace lanque::channel {

namespace {
qint64 ms(std::chrono::milliseconds value) {
    return value.count();
}
} // namespace

// Port ranges are flattened into pairs: 80-80 and 8000-8010 travel as 80, 80, 8000, 8010. The
// order and types of the values must match those readStart reads.
QByteArray startPayload(const EngineOptions &options) {
    QList<quint16> ports;
    for (const PortRange &range : options.reach.ports)
        ports << range.first << range.last;
    const RendererLimits &limits = options.renderers;
    return payload(options.reach.sites, ports, ms(limits.answer), ms(limits.retiredAnswer),
                   ms(limits.settle), ms(limits.memoryCheck), limits.rendererMemoryKiB,
                   limits.programGrowthKiB);
}

std::optional<EngineOptions> readStart(const QByteArray &bytes) {
    EngineOptions options;
    QList<quint16> ports;
    qint64 answer = 0, retiredAnswer = 0, settle = 0, memoryCheck = 0;
    Reader in(bytes);
    in >> options.reach.sites >> ports >> answer >> retiredAnswer >> settle >> memoryCheck >>
        options.renderers.rendererMemoryKiB >> options.renderers.programGrowthKiB;
    // An odd count would leave a range without its last port, and the loop below reads two at a
    // time.
    if (!in.ok() || ports.size() % 2 != 0)
        return std::nullopt;
    options.reach.ports.clear();
    for (qsizetype i = 0; i < ports.size(); i += 2)
        options.reach.ports.append({ports[i], ports[i + 1]});
    using std::chrono::milliseconds;
    options.renderers.answer = milliseconds(answer);
    options.renderers.retiredAnswer = milliseconds(retiredAnswer);
    options.renderers.settle = milliseconds(settle);
    options.renderers.memoryCheck = milliseconds(memoryCheck);
    return options;
}

} // namespace lanque::channel

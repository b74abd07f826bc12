#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QObject>
#include <QSocketNotifier>
#include <chrono>
#include <memory>
#include <optional>

namespace lanque::channel {

// The frames the window and its engine process send each other over a
// socket pair: a header of the payload's length, the channel's version and
// the message, then the payload, read with QDataStream. A frame of another
// version, an unknown message or one past the size limit ends the channel.
inline constexpr quint16 Version = 1;
// A frame of a pane's page at twice its size is well under this.
inline constexpr quint32 PayloadLimit = 16 * 1024 * 1024;

enum class Message : quint16 {
    // From the window.
    Start = 1,  // what the engine may reach, and its renderers' limits
    Prepare,    // get the first page's profile ready
    OpenPage,   // a page, shown in a pane of a size or in none
    Load,       // a click's navigation, with what it may hand to the desktop
    Stop,       // end the navigation under way, as said
    ShowPage,   // show or hide the page in its pane
    ResizePage, // the pane's new size
    Input,      // the pointer or a key, on the page on show
    ClosePage,  // the click is over: the page is destroyed
    Ping,       // answer at once
    Quit,       // end, giving everything back
    // From the engine process.
    Ready = 100,  // started: the first page's profile is ready
    Finished,     // a navigation ended, and how
    Arrived,      // a navigation's page began to arrive
    RendererLost, // the page's renderer died
    Asked,        // a page was refused somewhere the window must hear of
    Frame,        // what the page on show looks like now, and its title
    Pong,         // the answer to Ping
};
// What an Input message carries of a person's action on a page on show.
enum class InputKind : qint32 { Press, Release, DoubleClick, Move, Wheel, KeyPress, KeyRelease };

inline constexpr quint16 FirstMessage = quint16(Message::Start);
inline constexpr quint16 LastWindowMessage = quint16(Message::Quit);
inline constexpr quint16 LastEngineMessage = quint16(Message::Pong);

bool isKnown(quint16 message);

// Builds a payload: payload(a, b, c).
template <class... Values> QByteArray payload(const Values &...values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    (out << ... << values);
    return bytes;
}

// Reads a payload: Reader in(bytes); in >> a >> b; in.ok().
class Reader final {
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_in(&m_bytes, QIODevice::ReadOnly) {
        m_in.setVersion(QDataStream::Qt_6_4);
    }
    template <class T> Reader &operator>>(T &value) {
        m_in >> value;
        return *this;
    }
    bool ok() const { return m_in.status() == QDataStream::Ok; }

private:
    QByteArray m_bytes;
    QDataStream m_in;
};

// One end of the socket pair, owned: frames out, queued while the peer is
// slow, and frames in, from the event loop.
class FrameChannel final : public QObject {
    Q_OBJECT
public:
    explicit FrameChannel(int socket, QObject *parent = nullptr);
    ~FrameChannel() override;

    void send(Message message, const QByteArray &payload = {});
    bool isOpen() const { return m_socket >= 0; }
    // Ends the channel without a word: the peer reads the end.
    void close();

    // One frame read at once, waiting at most `limit`: the engine process
    // reads its first before it starts its event loop.
    struct Frame {
        Message message;
        QByteArray payload;
    };
    static std::optional<Frame> readOne(int socket, std::chrono::milliseconds limit);

Q_SIGNALS:
    // One frame, from an event loop turn of its own: what a receiver leaves
    // for the event loop to do comes before the next frame, as it would for
    // the engine's own signals.
    void received(lanque::channel::Message message, const QByteArray &payload);
    // The peer ended, or broke the channel's rules; said once.
    void closed();

private:
    void readAvailable();
    void deliverLater();
    void deliverOne();
    void writeQueued();
    void fail();

    int m_socket;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QByteArray m_in;
    QByteArray m_out;
    bool m_deliveryDue = false;
};

} // namespace lanque::channel

namespace lanque {
struct EngineOptions;
}

namespace lanque::channel {

// The Start message's payload, and back: null when it is none.
QByteArray startPayload(const EngineOptions &options);
std::optional<EngineOptions> readStart(const QByteArray &payload);

} // namespace lanque::channel

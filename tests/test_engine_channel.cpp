// The frames between the window and its engine process, over a socket pair
// the test makes: what is sent arrives whole and in order, one frame an event
// loop turn; a frame of another version, an unknown message or one past the
// size limit ends the channel; the peer's end is said once.
#include "engine/channel/EngineChannel.h"
#include "engine/channel/EngineSession.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

using namespace lanque;
using channel::FrameChannel;
using channel::Message;

namespace {

// Two connected stream sockets, one for each side. There is no destructor, so a test closes by
// hand the ends it does not give to a FrameChannel. If socketpair fails, both ends stay -1.
struct Pair {
    Pair() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            window = ends[0];
            engine = ends[1];
        }
    }
    int window = -1;
    int engine = -1;
};

// Builds the eight bytes that open a frame, all big-endian: length in bytes 0 to 3, version in 4
// and 5, message in 6 and 7. For example, header(0, 1, 99) gives 00 00 00 00 00 01 00 63. Nothing
// is checked, so a test can put in a wrong version or length.
QByteArray header(quint32 length, quint16 version, quint16 message) {
    char bytes[8];
    qToBigEndian<quint32>(length, bytes);
    qToBigEndian<quint16>(version, bytes + 4);
    qToBigEndian<quint16>(message, bytes + 6);
    return QByteArray(bytes, 8);
}

} // namespace

class TestEngineChannel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesArriveWholeAndInOrder() {
        Pair pair;
        FrameChannel window(pair.window);
        FrameChannel engine(pair.engine);
        QSignalSpy received(&engine, &FrameChannel::received);
        const QByteArray large(3 * 1024 * 1024, 'x'); // more than the socket holds at once
        window.send(Message::Load,
                    channel::payload(quint32(7), QStringLiteral("http://a/"), large));
        // Sent while most of the large frame may still be waiting for room in the socket, so it
        // has to queue behind that frame and not land in the middle of it.
        window.send(Message::Ping);
        // Both ends live in this thread. The wait runs the event loop, which lets one side read
        // and the other write the rest in turn.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        QCOMPARE(received.at(0).at(0).value<Message>(), Message::Load);
        quint32 page = 0;
        QString address;
        QByteArray bytes;
        // The fields are read back in the order they were put in: number, address, bytes.
        channel::Reader in(received.at(0).at(1).toByteArray());
        in >> page >> address >> bytes;
        QVERIFY(in.ok());
        QCOMPARE(page, 7u);
        QCOMPARE(address, QStringLiteral("http://a/"));
        QCOMPARE(bytes, large);
        QCOMPARE(received.at(1).at(0).value<Message>(), Message::Ping);
    }

    // What a receiver leaves for the event loop runs before the next frame.
    void oneFrameATurn() {
        Pair pair;
        FrameChannel window(pair.window);
        FrameChannel engine(pair.engine);
        QStringList order;
        connect(&engine, &FrameChannel::received, this, [&](Message message, const QByteArray &) {
            order << QString::number(int(message));
            // A queued call runs only when control is back in the event loop. Were both frames
            // delivered in one turn, the order would be ping, quit, after ping, after quit; one
            // frame a turn gives ping, after ping, quit, after quit.
            QMetaObject::invokeMethod(
                this, [&order, message] { order << QStringLiteral("after %1").arg(int(message)); },
                Qt::QueuedConnection);
        });
        window.send(Message::Ping);
        window.send(Message::Quit);
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 10000);
        const int ping = int(Message::Ping), quit = int(Message::Quit);
        QCOMPARE(order, (QStringList{QString::number(ping), QStringLiteral("after %1").arg(ping),
                                     QString::number(quit), QStringLiteral("after %1").arg(quit)}));
    }

    void framesOutsideTheRulesEndTheChannel_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("another version") << header(0, channel::Version + 1, quint16(Message::Ping));
        QTest::newRow("an unknown message") << header(0, channel::Version, 99);
        // Only the header is written, with none of the payload it announces, so the length field
        // alone has to end the channel.
        QTest::newRow("past the size limit")
            << header(channel::PayloadLimit + 1, channel::Version, quint16(Message::Ping));
        // Positive control: the same frame, as the rules have it, is read.
        QTest::newRow("within the rules") << header(0, channel::Version, quint16(Message::Ping));
    }
    void framesOutsideTheRulesEndTheChannel() {
        QFETCH(QByteArray, frame);
        // The row's name chooses the branch below. If the control row is renamed, this text must
        // change with it, or the good frame would be expected to close the channel.
        const bool withinTheRules = QByteArray(QTest::currentDataTag()) == "within the rules";
        Pair pair;
        FrameChannel engine(pair.engine);
        QSignalSpy received(&engine, &FrameChannel::received);
        QSignalSpy closed(&engine, &FrameChannel::closed);
        // A raw write puts the bytes on the socket as they are, without going through FrameChannel
        // on the sending side.
        QCOMPARE(::write(pair.window, frame.constData(), size_t(frame.size())), frame.size());
        if (withinTheRules) {
            QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
            QCOMPARE(closed.size(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
            QCOMPARE(received.size(), 0);
            QVERIFY(!engine.isOpen());
        }
        ::close(pair.window);
    }

    // The largest payload the limit allows is read; one byte more is not.
    void theLimitIsTheLimit() {
        for (const quint32 length : {channel::PayloadLimit, channel::PayloadLimit + 1}) {
            Pair pair;
            FrameChannel window(pair.window);
            FrameChannel engine(pair.engine);
            QSignalSpy received(&engine, &FrameChannel::received);
            QSignalSpy closed(&engine, &FrameChannel::closed);
            window.send(Message::Frame, QByteArray(qsizetype(length), 'p'));
            // Either signal ends the wait, because the two lengths end differently: a payload at
            // the limit is received, and one byte more closes the channel.
            QVERIFY(
                QTest::qWaitFor([&] { return !received.isEmpty() || !closed.isEmpty(); }, 20000));
            QCOMPARE(received.size(), length == channel::PayloadLimit ? 1 : 0);
        }
    }

    void thePeersEndIsSaidOnce() {
        Pair pair;
        FrameChannel engine(pair.engine);
        QSignalSpy closed(&engine, &FrameChannel::closed);
        ::close(pair.window);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        engine.send(Message::Pong); // nothing, and no fault
        // Runs the event loop a little longer, so that a second closed signal, from the send or
        // from the ended socket, would be counted.
        QTest::qWait(50);
        QCOMPARE(closed.size(), 1);
    }

    // The engine's first frame, read before its event loop runs, within a limit.
    void theFirstFrameIsReadAtOnce() {
        Pair pair;
        EngineOptions options;
        options.reach.sites = {QStringLiteral("qq.com"), QStringLiteral("127.0.0.1")};
        // Each pair is the first and last port of a range, so {80, 80} is the single port 80.
        options.reach.ports = {{80, 80}, {8000, 8080}};
        options.renderers.answer = std::chrono::milliseconds(1234);
        options.renderers.rendererMemoryKiB = 4321;
        {
            FrameChannel window(pair.window);
            window.send(Message::Start, channel::startPayload(options));
            // Reads from the bare descriptor with no FrameChannel on this end. Nothing runs the
            // event loop after send, so the frame must already have been written to the socket.
            const auto first = FrameChannel::readOne(pair.engine, std::chrono::seconds(5));
            QVERIFY(first);
            QCOMPARE(first->message, Message::Start);
            const auto read = channel::readStart(first->payload);
            QVERIFY(read);
            QCOMPARE(read->reach.sites, options.reach.sites);
            QCOMPARE(read->reach.ports.size(), 2);
            QCOMPARE(read->reach.ports.at(1).first, quint16(8000));
            QCOMPARE(read->reach.ports.at(1).last, quint16(8080));
            QCOMPARE(read->renderers.answer, std::chrono::milliseconds(1234));
            QCOMPARE(read->renderers.rendererMemoryKiB, 4321);
        }
        // Nothing sent: nothing read, once the limit is over.
        Pair silent;
        QElapsedTimer waited;
        waited.start();
        // Both ends are still open, so this is a silent peer and not a closed one: the time limit
        // is what ends the read.
        QVERIFY(!FrameChannel::readOne(silent.engine, std::chrono::milliseconds(200)));
        // Shows that the call really waited. The bound is 150 and not 200 to allow for timers that
        // are not exact.
        QVERIFY(waited.elapsed() >= 150);
        ::close(silent.window);
        ::close(silent.engine);
        ::close(pair.engine);
    }
};

// The channels need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestEngineChannel)
#include "test_engine_channel.moc"

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The part of SOCKS 5 (RFC 1928) the engine speaks to its gate: a greeting
// that offers no authentication, then one CONNECT to a name or an address.
namespace lanque::gate::socks {

enum class Read {
    NeedMore, // what arrived is a true beginning: wait for the rest
    Bad,      // not what the engine sends: close the connection
    Whole,
};

struct Greeting {
    Read read = Read::NeedMore;
    qsizetype length = 0;      // bytes it took
    bool offersNoAuth = false; // the only method the gate takes
};
Greeting readGreeting(QByteArrayView bytes);

enum class Command : quint8 { Connect = 1, Bind = 2, Associate = 3 };

struct Request {
    Read read = Read::NeedMore;
    qsizetype length = 0;
    Command command = Command::Connect;
    // A name as sent, or an address in its usual text.
    QString host;
    quint16 port = 0;
};
Request readRequest(QByteArrayView bytes);

enum class Reply : quint8 {
    Succeeded = 0,
    GeneralFailure = 1,
    NotAllowed = 2,
    HostUnreachable = 4,
    ConnectionRefused = 5,
    CommandNotSupported = 7,
    AddressTypeNotSupported = 8,
};

// The answer to the greeting: no authentication, or no method acceptable.
QByteArray greetingAnswer(bool accepted);
// The answer to a request; the bound address is never told.
QByteArray replyTo(Reply reply);

} // namespace lanque::gate::socks

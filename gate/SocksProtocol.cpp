#include "gate/SocksProtocol.h"

#include <QHostAddress>

namespace lanque::gate::socks {

namespace {

constexpr quint8 Version = 5;
constexpr quint8 NoAuthentication = 0;
constexpr quint8 NoAcceptableMethod = 0xff;

enum AddressType : quint8 { IPv4 = 1, DomainName = 3, IPv6 = 4 };

quint8 at(QByteArrayView bytes, qsizetype index) {
    return quint8(bytes.at(index));
}

} // namespace

Greeting readGreeting(QByteArrayView bytes) {
    Greeting greeting;
    if (bytes.isEmpty())
        return greeting;
    if (at(bytes, 0) != Version) {
        greeting.read = Read::Bad;
        return greeting;
    }
    if (bytes.size() < 2)
        return greeting;
    const qsizetype methods = at(bytes, 1);
    if (methods == 0) {
        greeting.read = Read::Bad;
        return greeting;
    }
    if (bytes.size() < 2 + methods)
        return greeting;
    for (qsizetype i = 0; i < methods; ++i)
        greeting.offersNoAuth = greeting.offersNoAuth || at(bytes, 2 + i) == NoAuthentication;
    greeting.read = Read::Whole;
    greeting.length = 2 + methods;
    return greeting;
}

Request readRequest(QByteArrayView bytes) {
    Request request;
    const auto bad = [&request] {
        request.read = Read::Bad;
        return request;
    };
    if (bytes.isEmpty())
        return request;
    if (at(bytes, 0) != Version)
        return bad();
    if (bytes.size() < 4)
        return request;
    const quint8 command = at(bytes, 1);
    if (command < 1 || command > 3 || at(bytes, 2) != 0)
        return bad();
    request.command = Command(command);
    qsizetype addressEnd = 0;
    switch (at(bytes, 3)) {
    case IPv4:
        addressEnd = 4 + 4;
        break;
    case IPv6:
        addressEnd = 4 + 16;
        break;
    case DomainName:
        if (bytes.size() < 5)
            return request;
        if (at(bytes, 4) == 0)
            return bad();
        addressEnd = 5 + at(bytes, 4);
        break;
    default:
        return bad();
    }
    if (bytes.size() < addressEnd + 2)
        return request;
    switch (at(bytes, 3)) {
    case IPv4:
        request.host = QHostAddress(quint32(at(bytes, 4)) << 24 | quint32(at(bytes, 5)) << 16 |
                                    quint32(at(bytes, 6)) << 8 | at(bytes, 7))
                           .toString();
        break;
    case IPv6: {
        Q_IPV6ADDR address;
        for (int i = 0; i < 16; ++i)
            address[i] = at(bytes, 4 + i);
        request.host = QHostAddress(address).toString();
        break;
    }
    default:
        // Bytes, not text: a name that is not plain ASCII is refused later
        // as on no site.
        request.host = QString::fromLatin1(bytes.sliced(5, addressEnd - 5));
    }
    request.port = quint16(at(bytes, addressEnd) << 8 | at(bytes, addressEnd + 1));
    request.read = Read::Whole;
    request.length = addressEnd + 2;
    return request;
}

QByteArray greetingAnswer(bool accepted) {
    QByteArray answer;
    answer += char(Version);
    answer += char(accepted ? NoAuthentication : NoAcceptableMethod);
    return answer;
}

QByteArray replyTo(Reply reply) {
    QByteArray answer(10, '\0');
    answer[0] = char(Version);
    answer[1] = char(reply);
    answer[3] = char(IPv4);
    return answer;
}

} // namespace lanque::gate::socks

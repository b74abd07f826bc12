#pragma once

#include "addresses/EndpointSettings.h"

#include <QString>
#include <QStringList>

namespace lanque {

// Assembles every address the program opens, loads or compares.
//
// Typed text is inserted as one percent-encoded URI component, so that no input
// can add a parameter, cut the query short or change the path of a request.
// The messenger addresses keep every character that is legal as itself in the
// part it goes into (a Skype "+86..." or "live:name"), and encode the rest.
// The Wangwang and trade-messenger services read an account without a charset
// parameter as GB18030, so their accounts are encoded in the configured
// Wangwang character set; every other address carries UTF-8.
class ServiceAddresses {
public:
    explicit ServiceAddresses(EndpointSettings settings);

    const EndpointSettings &settings() const { return m_settings; }

    QString QqPresenceAddress(const QString &input) const;
    QString QqChatAddress(const QString &input) const;
    QString QqGroupPrefix() const;
    // The group page: `prefix` (what the window holds for it) followed by the number.
    static QString QqGroupJoinAddress(const QString &prefix, const QString &input);
    QString WangwangPresenceAddress(const QString &input) const;
    QString WangwangMessageAddress(const QString &input) const;
    QString TradeMessageAddress(const QString &input) const;
    QString MsnAddress(const QString &input) const;
    QString YahooAddress(const QString &input) const;
    QString SkypeAddress(const QString &input) const;
    QString WangwangOfflineImageAddress() const;
    // The offline image as the service may redirect to it: over http or https.
    QStringList WangwangOfflineImageAddresses() const;
    // Where the service's status images lie: its image host, over http or https.
    QStringList WangwangImagePrefixes() const;

    // UTF-8, percent-encoded; letters, digits, "-._~" and "@" are kept as they are.
    static QString encodeComponent(const QString &input);
    // The same, from the bytes of `input` in `charset` (a name QStringEncoder knows).
    static QString encodeComponent(const QString &input, const QString &charset);

    enum class MessengerPart { Authority, Query };
    // UTF-8; what would end `part` or start another, a blank, "%" and every
    // character outside ASCII's printable ones are percent-encoded.
    static QString encodeMessengerPart(const QString &input, MessengerPart part);

private:
    QString encodeWangwangAccount(const QString &input) const;

    EndpointSettings m_settings;
};

} // namespace lanque

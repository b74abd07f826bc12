/*
 * Builds web and messenger addresses by joining fixed text, configured hosts and typed input. The
 * input first passes through one of two encoders: encodeComponent for the web addresses, in UTF-8
 * or the configured character set, and encodeMessengerPart for the messenger schemes. The settings
 * are taken at construction and only read afterwards, so the methods can be called in any order.
 * An empty input is not refused; it leaves its place in the address empty.
 */
#include "addresses/ServiceAddresses.h"

#include "rules/SchemeRoute.h"

#include <QStringEncoder>
#include <utility>

namespace lanque {

ServiceAddresses::ServiceAddresses(EndpointSettings settings)
    : m_settings(std::move(settings)) {}

QString ServiceAddresses::encodeComponent(const QString &input) {
    return encodeComponent(input, QStringLiteral("UTF-8"));
}

// The character set decides the bytes, not the escaping: "中" becomes %E4%B8%AD from UTF-8 and
// %D6%D0 from GB18030, while "a&b" is a%26b from both.
QString ServiceAddresses::encodeComponent(const QString &input, const QString &charset) {
    QStringEncoder encoder(qPrintable(charset));
    Q_ASSERT_X(encoder.isValid(), "encodeComponent", "unknown character set");
    const QByteArray bytes = encoder(input);
    // Whatever is not kept is now written as %XX, so the bytes are plain ASCII and the Latin-1
    // conversion loses nothing.
    return QString::fromLatin1(bytes.toPercentEncoding(QByteArrayLiteral("@")));
}

QString ServiceAddresses::encodeMessengerPart(const QString &input, MessengerPart part) {
    // A messenger application gets what was typed wherever the address allows
    // it: only what would end the part or start another, and what is no
    // address character at all, is encoded.
    const QByteArray keep = part == MessengerPart::Authority
                                ? QByteArrayLiteral("!$&'()*+,;=:@")  // ends at / ? #
                                : QByteArrayLiteral("!$'()*+,;:@/?"); // & and = start a parameter
    // "a&b=c" stays as it is in an Authority but becomes a%26b%3Dc in a Query; "+86 138" becomes
    // +86%20138 in both.
    return QString::fromLatin1(input.toUtf8().toPercentEncoding(keep));
}

QString ServiceAddresses::encodeWangwangAccount(const QString &input) const {
    return encodeComponent(input, m_settings.WangwangCharset);
}

// The colons separate fields within p, as in p=2:12345:41. A typed ":" becomes %3A and so cannot
// start a field of its own.
QString ServiceAddresses::QqPresenceAddress(const QString &input) const {
    return QStringLiteral("http://") + m_settings.QqPresenceHost + QStringLiteral("/pa?p=2:") +
           encodeComponent(input) + QStringLiteral(":41");
}

// ReferrerSite goes in as configured, without encoding, so the setting must already be fit for a
// query value.
QString ServiceAddresses::QqChatAddress(const QString &input) const {
    return QStringLiteral("http://") + m_settings.QqPresenceHost +
           QStringLiteral("/msgrd?V=1&Uin=") + encodeComponent(input) + QStringLiteral("&Site=") +
           m_settings.ReferrerSite + QStringLiteral("&Menu=yes");
}

QString ServiceAddresses::QqGroupPrefix() const {
    return QStringLiteral("http://") + m_settings.QqGroupHost +
           QStringLiteral("/#jointhegroup/gid/");
}

// The number lands after the "#" when the prefix comes from QqGroupPrefix, so it is part of the
// fragment, which HTTP does not send to the host.
QString ServiceAddresses::QqGroupJoinAddress(const QString &prefix, const QString &input) {
    return prefix + encodeComponent(input);
}

QString ServiceAddresses::WangwangPresenceAddress(const QString &input) const {
    return QStringLiteral("http://") + m_settings.WangwangHost +
           QStringLiteral("/online.ww?v=2&uid=") + encodeWangwangAccount(input) +
           QStringLiteral("&s=1");
}

QString ServiceAddresses::WangwangMessageAddress(const QString &input) const {
    return QStringLiteral("http://") + m_settings.WangwangHost +
           QStringLiteral("/msg.ww?v=2&uid=") + encodeWangwangAccount(input) +
           QStringLiteral("&s=1");
}

QString ServiceAddresses::TradeMessageAddress(const QString &input) const {
    // "&amp;" is part of the service's format and is sent as those five characters.
    return QStringLiteral("http://") + m_settings.TradeMessengerHost +
           QStringLiteral("/msg.aw?v=2&amp;uid=") + encodeWangwangAccount(input) +
           QStringLiteral("&amp;site=cnalichn&amp;s=1");
}

QString ServiceAddresses::MsnAddress(const QString &input) const {
    return schemes::Msn + QStringLiteral(":add?contact=") +
           encodeMessengerPart(input, MessengerPart::Query);
}

QString ServiceAddresses::YahooAddress(const QString &input) const {
    return schemes::Yahoo + QStringLiteral(":sendIM?") +
           encodeMessengerPart(input, MessengerPart::Query);
}

QString ServiceAddresses::SkypeAddress(const QString &input) const {
    return schemes::Skype + QStringLiteral("://") +
           encodeMessengerPart(input, MessengerPart::Authority);
}

QString ServiceAddresses::WangwangOfflineImageAddress() const {
    return QStringLiteral("http://") + m_settings.WangwangImageHost +
           QStringLiteral("/actions/wbtx/wangwang/1/offline.gif");
}

QStringList ServiceAddresses::WangwangOfflineImageAddresses() const {
    const QString offline = WangwangOfflineImageAddress();
    // mid(4) drops "http" and keeps "://" and the rest, so both entries differ in the scheme
    // alone.
    return {offline, QStringLiteral("https") + offline.mid(4)};
}

QStringList ServiceAddresses::WangwangImagePrefixes() const {
    return {QStringLiteral("http://") + m_settings.WangwangImageHost + u'/',
            QStringLiteral("https://") + m_settings.WangwangImageHost + u'/'};
}

} // namespace lanque

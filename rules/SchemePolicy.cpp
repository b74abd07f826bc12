/*
 * Reads the scheme off an address and sorts it into web, messenger or neither by fixed lists, so
 * an unknown scheme is refused.
 */
#include "rules/SchemePolicy.h"

#include <algorithm>
#include <array>

namespace lanque {

namespace {

bool isSchemeChar(QChar c, bool first) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (first)
        return letter;
    return letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

} // namespace

QString schemeOf(const QString &address) {
    const qsizetype colon = address.indexOf(u':');
    // No colon, or nothing before it, means no scheme.
    if (colon <= 0)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        if (!isSchemeChar(address.at(i), i == 0))
            return {};
    }
    return address.left(colon).toLower();
}

bool isMessengerScheme(const QString &scheme) {
    static const std::array<QStringView, 6> messengers{u"msnim",   u"ymsgr", u"callto",
                                                       u"tencent", u"aliim", u"wangwang"};
    // The comparison is case-sensitive, so callers pass the lower-case form that schemeOf()
    // returns: "MSNIM:chat" gives "msnim".
    return std::find(messengers.begin(), messengers.end(), scheme) != messengers.end();
}

bool desktopMayOpen(const QString &scheme) {
    return isWebScheme(scheme) || isMessengerScheme(scheme);
}

SchemeRoute routeForScheme(const QString &scheme) {
    // "about" is allowed here but not in desktopMayOpen(), so a blank page stays in the pane.
    if (isWebScheme(scheme) || scheme == u"about")
        return SchemeRoute::InPane;
    if (isMessengerScheme(scheme))
        return SchemeRoute::Desktop;
    return SchemeRoute::Refused;
}

} // namespace lanque

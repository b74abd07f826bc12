/*
 * Cuts the scheme off an address and sorts it into pane, desktop or neither. The comparisons are
 * with lower-case names, so callers pass what schemeOf returns.
 */
#include "rules/SchemeRoute.h"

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
    // No colon gives -1 and a leading one 0; both mean no scheme.
    if (colon <= 0)
        return {};
    // "/a:b" fails at its first character, while "localhost:80" yields "localhost", which
    // routeForScheme then refuses.
    for (qsizetype i = 0; i < colon; ++i) {
        if (!isSchemeChar(address.at(i), i == 0))
            return {};
    }
    return address.left(colon).toLower();
}

bool isMessengerScheme(const QString &scheme) {
    return scheme == schemes::Msn || scheme == schemes::Yahoo || scheme == schemes::Skype ||
           scheme == schemes::QqClient || schemes::WangwangClient.contains(scheme);
}

bool desktopMayOpen(const QString &scheme) {
    return isWebScheme(scheme) || isMessengerScheme(scheme);
}

SchemeRoute routeForScheme(const QString &scheme) {
    // Web schemes stay in the pane although desktopMayOpen accepts them too.
    if (isWebScheme(scheme) || scheme == u"about")
        return SchemeRoute::InPane;
    if (isMessengerScheme(scheme))
        return SchemeRoute::Desktop;
    return SchemeRoute::Refused;
}

} // namespace lanque

#include "platform/SchemePolicy.h"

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
    if (colon <= 0)
        return {};
    for (qsizetype i = 0; i < colon; ++i) {
        if (!isSchemeChar(address.at(i), i == 0))
            return {};
    }
    return address.left(colon).toLower();
}

SchemeRoute routeForScheme(const QString &scheme) {
    static const std::array<QStringView, 3> inPane{u"http", u"https", u"about"};
    // MSN, Yahoo and Skype addresses, and the QQ and Wangwang clients' own schemes
    // that the chat and message services lead to.
    static const std::array<QStringView, 6> desktop{u"msnim",   u"ymsgr", u"callto",
                                                    u"tencent", u"aliim", u"wangwang"};
    for (QStringView s : inPane) {
        if (scheme == s)
            return SchemeRoute::InPane;
    }
    for (QStringView s : desktop) {
        if (scheme == s)
            return SchemeRoute::Desktop;
    }
    return SchemeRoute::Refused;
}

} // namespace lanque

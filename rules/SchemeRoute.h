#pragma once

#include "rules/SiteRule.h"

#include <QString>
#include <QStringList>

namespace lanque {

enum class SchemeRoute {
    InPane,  // the pane loads and shows it
    Desktop, // handed to the application the desktop has registered for the scheme
    Refused, // neither: nothing happens
};

// The scheme of `address` in lower case, or an empty string when it has none.
QString schemeOf(const QString &address);

// The messengers' own schemes, each listed here alone: MSN, Yahoo and Skype,
// and those the QQ chat and the Wangwang and trade messages lead to.
namespace schemes {
inline const QString Msn = QStringLiteral("msnim");
inline const QString Yahoo = QStringLiteral("ymsgr");
inline const QString Skype = QStringLiteral("callto");
inline const QString QqClient = QStringLiteral("tencent");
inline const QStringList WangwangClient{QStringLiteral("aliim"), QStringLiteral("wangwang")};
} // namespace schemes

// One of the schemes above.
bool isMessengerScheme(const QString &scheme);

// What the desktop may be handed at all, whoever asks: web pages, for the
// browser, and the messenger schemes; a blank page would only open a
// browser on nothing.
bool desktopMayOpen(const QString &scheme);

// Where a pane sends an address: the web and blank pages into the pane, the
// messenger schemes to the desktop; a page cannot make the desktop open
// anything else.
SchemeRoute routeForScheme(const QString &scheme);

inline SchemeRoute routeForAddress(const QString &address) {
    return routeForScheme(schemeOf(address));
}

} // namespace lanque

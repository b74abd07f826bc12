#pragma once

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

// The web: http and https.
bool isWebScheme(const QString &scheme);
// MSN, Yahoo and Skype, and the QQ and Wangwang clients' own schemes that the
// chat and message services lead to.
bool isMessengerScheme(const QString &scheme);

// Where a pane sends an address: the web and blank pages into the pane, the
// messenger schemes to the desktop; a page cannot make the desktop open
// anything else.
SchemeRoute routeForScheme(const QString &scheme);

inline SchemeRoute routeForAddress(const QString &address) {
    return routeForScheme(schemeOf(address));
}

// Whether `host` (lower case, as the engine gives it) is one of `sites` or a
// name under one of them: "wpa.qq.com" is on "qq.com", "evilqq.com" is not.
inline bool hostIsOnSites(QStringView host, const QStringList &sites) {
    for (const QString &site : sites) {
        if (host == site || (host.size() > site.size() && host.endsWith(site) &&
                             host.at(host.size() - site.size() - 1) == u'.'))
            return true;
    }
    return false;
}

} // namespace lanque

#pragma once

#include "rules/SiteRule.h"

#include <QString>

namespace lanque {

enum class SchemeRoute {
    InPane,  // the pane loads and shows it
    Desktop, // handed to the application the desktop has registered for the scheme
    Refused, // neither: nothing happens
};

// The scheme of `address` in lower case, or an empty string when it has none.
QString schemeOf(const QString &address);

// MSN, Yahoo and Skype, and the QQ and Wangwang clients' own schemes that the
// chat and message services lead to.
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

#pragma once

#include <QString>

namespace lanque {

enum class SchemeRoute {
    InPane,  // the pane loads and shows it
    Desktop, // handed to the application the desktop has registered for the scheme
    Refused, // neither: nothing happens
};

// The scheme of `address` in lower case, or an empty string when it has none.
QString schemeOf(const QString &address);

// Only the web, blank pages and the messenger schemes this program uses or is led
// to by the services are let through; a page cannot make the desktop open anything else.
SchemeRoute routeForScheme(const QString &scheme);

inline SchemeRoute routeForAddress(const QString &address) {
    return routeForScheme(schemeOf(address));
}

} // namespace lanque

#pragma once

#include "rules/Navigation.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace lanque {

// What leads a page to an address.
enum class Lead {
    Navigation, // a navigation the program started, and the redirects its server answers with
    Redirect,   // the page's own redirect: its script while it loads, its refresh
    PageAction, // anything else a page does: a link, a form, a timer's script
};

// How long after its page has arrived a click's navigation may still lead to
// the application it asked for: a page that refreshes or scripts its way there.
inline constexpr std::chrono::milliseconds HandOffAfterArrival = std::chrono::seconds(5);

// Decides whether a page may hand an address to a desktop application. Only a
// click grants it, for the schemes that click may lead to, and only for its
// own navigation: while it is under way, then shortly after its page arrived,
// whatever leads there (the server, a refresh, a script, a timer, a link).
// A new click ends it, and once used it is gone.
class HandOffGrant final {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit HandOffGrant(Clock now = &std::chrono::steady_clock::now);

    // Navigation `navigation` of a click began; it may lead to `schemes` (lower case).
    void grant(NavigationId navigation, QStringList schemes);
    // Its page has begun to arrive.
    void arrived(NavigationId navigation);
    // It ended without a page that could still lead anywhere.
    void ended(NavigationId navigation);
    // Its page led elsewhere on its own (a redirect, a refresh) and was
    // refused: it has left what it was for, arrived or not.
    void ledElsewhere(NavigationId navigation);
    // Whether `address` may go to the desktop now; a grant that allows it is used up.
    bool take(const QString &address);
    // The last grant was used: an address went to the desktop.
    bool taken() const { return m_taken; }
    // The last grant is over and was not used: its navigation ended with no
    // page, or its page arrived longer ago than HandOffAfterArrival.
    bool lapsed() const;

private:
    struct Grant {
        NavigationId navigation;
        QStringList schemes;
        std::optional<std::chrono::steady_clock::time_point> arrivedAt;
    };

    Clock m_now;
    std::optional<Grant> m_grant;
    bool m_taken = false;
};

} // namespace lanque

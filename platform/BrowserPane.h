#pragma once

#include "platform/DesktopServices.h"
#include "platform/PaneDisplay.h"
#include "rules/Navigation.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

namespace lanque {

// A navigation that has not ended this long after it began is stopped and
// reported as failed: a service that never answers gets no longer than this.
inline constexpr std::chrono::milliseconds NavigationTimeLimit = std::chrono::seconds(15);

// An embedded browser pane as the window logic sees it.
//
// Every navigation id is reported exactly once by NavigateComplete2, and
// never from inside the call that started it.
class BrowserPane : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts loading `address` and returns at once. The returned id names this
    // navigation in NavigateComplete2. An address for a desktop application is
    // handed to it, cuts short what the pane was loading, and is reported as
    // handed off, or as not opened after handOffFailed. A web page may lead to an application of
    // `mayLeadTo` (lower- case schemes) only, by its server's or its own redirect; anywhere else it
    // is refused.
    virtual NavigationId Navigate(const QString &address, const QStringList &mayLeadTo = {}) = 0;

    // What the pane shows in place of a page. Showing it ends the pane's
    // page, as a new navigation does.
    virtual PaneDisplay &display() = 0;

    // The browser component can render no page any more, or never could: the
    // pane's navigations end as EngineStopped.
    virtual bool hasEngineStopped() const = 0;

    // A person is about to click for a page: what the first navigation needs
    // (the browser component, running) is got ready now, a step at a time
    // from the event loop, with no page and no request. A navigation before
    // it is ready finishes what is left; nothing is started twice.
    virtual void prepare() = 0;

Q_SIGNALS:
    // A navigation of the pane ended, and how. `reached` is the address it
    // ended on after redirects; for one handed off, the application's address;
    // for any other that did not load, the address it was sent to.
    void NavigateComplete2(lanque::NavigationId id, const QString &reached, lanque::Ended ended);

    // Navigation `id` led to an address the desktop could not open, and
    // `answer` says why; its NavigateComplete2 follows, as NotOpened when the
    // navigation was still under way.
    void handOffFailed(lanque::NavigationId id, const lanque::HandOff &answer);

    // Navigation `id` was to lead to an application of its `mayLeadTo`, and
    // its chance is over with nothing handed off: it ended without a page, or
    // its page did not lead there in time. Never for one a newer navigation
    // cut short.
    void handedOffNothing(lanque::NavigationId id);

    // What the pane showed is gone: the process that rendered it has died.
    // The next navigation starts a new one.
    void contentLost();

    // The browser component was found to have stopped for good: it can start
    // no process to render pages. From now on navigations end as EngineStopped.
    void engineStopped();
};

} // namespace lanque

#pragma once

#include "platform/DesktopServices.h"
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
    // handed off, or as not opened after HandOffFailed. A web page may lead to an application of
    // `mayLeadTo` (lower- case schemes) only, by its server's or its own redirect; anywhere else it
    // is refused.
    virtual NavigationId Navigate(const QString &address, const QStringList &mayLeadTo = {}) = 0;

    // Covers what the pane shows with a short text in the window's font,
    // until the pane's latest navigation has loaded. A pane nobody sees
    // ignores it.
    virtual void showNotice(const QString &text) = 0;

    // Shows `picture` (PNG, GIF, JPEG, ...) at the pane's top left in place of
    // its page and any notice, animated when it has frames, once it has been
    // decoded, away from the window's thread. When it is no picture the pane
    // shows (it does not decode, is too large, or takes too long), NoPicture
    // says so instead. The next navigation, notice or picture takes its
    // place, and the place of one still decoding.
    virtual void showPicture(const QByteArray &picture) = 0;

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
    void HandOffFailed(lanque::NavigationId id, const lanque::HandOff &answer);

    // What the pane showed is gone: the process that rendered it has died.
    // The next navigation starts a new one.
    void ContentLost();

    // The picture the pane was last given to show is none it shows.
    void NoPicture();

    // The browser component was found to have stopped for good: it can start
    // no process to render pages. From now on navigations end as EngineStopped.
    void EngineStopped();
};

} // namespace lanque

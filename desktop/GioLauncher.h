#pragma once

#include "platform/DesktopServices.h"

#include <QString>
#include <chrono>
#include <memory>

namespace lanque {

// Finds the application the desktop has registered for an address's scheme
// (the freedesktop default-application rules, as xdg-open reads them on a
// freedesktop desktop, desktop-specific lists included) and starts it with the
// exact address, through GLib's GIO. GIO is loaded on the first hand-off: the
// window opens without it.
//
// The application gets the environment this program was started with, not
// the one it has given itself since, for the engine.
// Where the desktop has no session bus, GIO would try to start one at every
// launch (dbus-launch, a copy of the whole program each time), only to tell
// it of the launch: it is told there is none. Called at start, before any
// thread runs; the application still gets the environment as it was.
void keepGioFromStartingABus();

class GioLauncher final {
public:
    // An application that ends with a failure this soon after its start
    // could not open the address: long enough for one that checks its
    // arguments or its display, short of one the person used and closed.
    static constexpr std::chrono::milliseconds QuitAtOnceLimit = std::chrono::seconds(2);

    explicit GioLauncher(std::chrono::milliseconds quitAtOnceLimit = QuitAtOnceLimit);
    ~GioLauncher();
    GioLauncher(const GioLauncher &) = delete;
    GioLauncher &operator=(const GioLauncher &) = delete;

    // `scheme` is the lower-case scheme of `address`. An application that
    // was started and ends with a failure within the limit is told to
    // `laterFailure`.
    HandOff launch(const QString &scheme, const QString &address, LaterFailure laterFailure);

private:
    struct Gio;
    const Gio *gio();

    struct Loaded;
    std::unique_ptr<Loaded> m_loaded;
    bool m_unavailable = false;
    const std::chrono::milliseconds m_quitAtOnceLimit;
};

} // namespace lanque

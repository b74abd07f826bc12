#pragma once

#include "platform/DesktopServices.h"

#include <QString>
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
class GioLauncher final {
public:
    GioLauncher();
    ~GioLauncher();
    GioLauncher(const GioLauncher &) = delete;
    GioLauncher &operator=(const GioLauncher &) = delete;

    // `scheme` is the lower-case scheme of `address`.
    HandOff launch(const QString &scheme, const QString &address);

private:
    struct Gio;
    const Gio *gio();

    struct Loaded;
    std::unique_ptr<Loaded> m_loaded;
    bool m_unavailable = false;
};

} // namespace lanque

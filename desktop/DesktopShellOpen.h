#pragma once

#include "desktop/GioLauncher.h"
#include "platform/DesktopServices.h"

namespace lanque {

// Whether the program runs in a Flatpak or Snap sandbox, where the host's
// applications cannot be seen and the desktop portal opens addresses.
bool runningInSandbox();

// Opens web pages in the default browser and messenger addresses in the
// application the desktop has registered for their scheme, and says what
// became of each. A scheme with no application of its own is not opened at
// all: a messenger address never goes to a web browser. Every other scheme
// is refused. In a sandbox the desktop portal is asked instead, and it asks
// the person.
class DesktopShellOpen final : public ShellOpen {
public:
    explicit DesktopShellOpen(
        bool sandboxed = runningInSandbox(),
        std::chrono::milliseconds quitAtOnceLimit = GioLauncher::QuitAtOnceLimit);
    HandOff open(const QString &address, LaterFailure laterFailure) override;

private:
    HandOff openThroughPortal(const QString &address);

    const bool m_sandboxed;
    GioLauncher m_launcher;
};

} // namespace lanque

#pragma once

#include "platform/BrowserPane.h"
#include "platform/DesktopServices.h"
#include "platform/PresenceAsker.h"
#include "platform/RoundClock.h"

#include <memory>

class QWidget;

namespace lanque {

// Everything the window asks of the desktop, handed to it at construction.
class Platform {
public:
    virtual ~Platform() = default;

    // The visible pane draws inside `host`; the hidden pane has no surface at all.
    virtual std::unique_ptr<BrowserPane> createVisiblePane(QWidget *host) = 0;
    virtual std::unique_ptr<BrowserPane> createHiddenPane() = 0;
    // Asks presence questions without a page.
    virtual std::unique_ptr<PresenceAsker> createAsker() = 0;

    // The time a watch of an account keeps.
    virtual std::unique_ptr<RoundClock> createRoundClock() = 0;

    virtual ShellOpen &shellOpen() = 0;
    virtual OnlineNotifier &onlineNotifier() = 0;
    virtual InfoBox &infoBox() = 0;
    virtual const NumericTest &numericTest() const = 0;
};

} // namespace lanque

#pragma once

#include <QtGlobal>

namespace lanque {

using NavigationId = quint64;

// How a navigation ended.
enum class Ended {
    Loaded,        // its page arrived
    Failed,        // no page: refused connection, HTTP error, the renderer died
    CutShort,      // the pane was sent elsewhere first
    TimedOut,      // its page had not begun to arrive within the time limit
    HandedOff,     // it led to a desktop application, which got the address
    NotOpened,     // it led to a desktop application's address, which the desktop could not open
    Refused,       // it led where it may not go
    EngineStopped, // the browser component can render nothing any more
};

} // namespace lanque

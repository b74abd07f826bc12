#pragma once

#include <QtGlobal>

namespace lanque {

using NavigationId = quint64;

// How a pane's navigation or a presence question ended.
enum class Ended {
    Loaded,        // its page, or the service's answer, arrived
    Failed,        // no page: refused connection, HTTP error, the renderer died; no answer began
    CutShort,      // the pane was sent elsewhere first; a newer question took its place
    TimedOut,      // its page had not begun to arrive, or no whole answer came, within the limit
    HandedOff,     // it led to a desktop application, which got the address
    NotOpened,     // it led to a desktop application's address, which the desktop could not open
    Refused,       // it led where it may not go
    EngineStopped, // the browser component can render nothing any more
    CutOff,        // a question's answer began, and its connection broke before its end
    TooManyHops,   // a question was redirected again and again, past its hop limit
};

} // namespace lanque

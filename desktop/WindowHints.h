#pragma once

class QWindow;

namespace lanque {

// Tells the window manager that `window`, whose minimum and maximum size are
// the same, has one size: no resize function or handles and no maximise, as
// Qt would otherwise offer on X11. On Wayland the equal minimum and maximum
// sizes say it already; there this does nothing.
void advertiseFixedSize(QWindow &window);

} // namespace lanque

#pragma once

#include "panels/WindowPanels.h"

#include <chrono>

namespace lanque {

class frmCX;
class Platform;
struct EndpointSettings;

// The program's object graph: the window's panels on the platform's
// services, the header's clicks to its links, and the engine made ready while
// a person reaches for a button that needs a page. Then the window's Load.
class WindowWiring final {
public:
    // How long the pointer rests on a button before its click is expected:
    // shorter than a person takes to click, longer than a pass over it.
    static constexpr std::chrono::milliseconds RestBeforeAClick{150};

    // `window` and `platform` must outlive it.
    WindowWiring(frmCX &window, const EndpointSettings &settings, Platform &platform);

private:
    WindowPanels m_panels;
};

} // namespace lanque

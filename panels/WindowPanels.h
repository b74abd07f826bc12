#pragma once

#include "addresses/ServiceAddresses.h"

#include <memory>

namespace lanque {

class BrowserPane;
class HeaderLinks;
class PresenceAsker;
class OnlineReminder;
class OtherPanel;
class Platform;
class QqPanel;
class WangwangPanel;
class WangwangStatus;
struct WindowModel;

// The panels' logic on the window's controls and the platform's services: the
// two panes, a presence question for each panel that asks one, the QQ,
// Wangwang and other-messenger panels and the header's links. It reads and
// writes the controls through `window`, which must outlive it.
class WindowPanels final {
public:
    WindowPanels(const WindowModel &window, const EndpointSettings &settings, Platform &platform);
    ~WindowPanels();
    WindowPanels(const WindowPanels &) = delete;
    WindowPanels &operator=(const WindowPanels &) = delete;

    // The panels' start-up steps, in the order the window takes them.
    void load();

    BrowserPane &visiblePane() { return *m_visiblePane; }
    BrowserPane &hiddenPane() { return *m_hiddenPane; }
    HeaderLinks &headerLinks() { return *m_headerLinks; }
    OnlineReminder &onlineReminder() { return *m_onlineReminder; }

private:
    const ServiceAddresses m_addresses;
    // The panes and the questions are destroyed after the panels, which use them.
    std::unique_ptr<BrowserPane> m_visiblePane;
    std::unique_ptr<BrowserPane> m_hiddenPane;
    std::unique_ptr<PresenceAsker> m_qqAsker;
    std::unique_ptr<PresenceAsker> m_wangwangAsker;
    std::unique_ptr<QqPanel> m_qqPanel;
    // Destroyed after the Wangwang panel, which uses it.
    std::unique_ptr<WangwangStatus> m_wangwangStatus;
    std::unique_ptr<WangwangPanel> m_wangwangPanel;
    std::unique_ptr<OnlineReminder> m_onlineReminder;
    std::unique_ptr<OtherPanel> m_otherPanel;
    std::unique_ptr<HeaderLinks> m_headerLinks;
};

} // namespace lanque

#include "panels/WindowPanels.h"

#include "panels/HeaderLinks.h"
#include "panels/OnlineReminder.h"
#include "panels/OtherPanel.h"
#include "panels/QqPanel.h"
#include "panels/WangwangPanel.h"
#include "panels/WangwangStatus.h"
#include "panels/WindowModel.h"
#include "platform/Platform.h"

namespace lanque {

WindowPanels::WindowPanels(const WindowModel &window, const EndpointSettings &settings,
                           Platform &platform)
    : m_addresses(settings)
    , m_visiblePane(platform.createVisiblePane(window.LQWBrowser))
    , m_hiddenPane(platform.createHiddenPane())
    , m_qqAsker(platform.createAsker())
    , m_wangwangAsker(platform.createAsker())
    , m_qqPanel(std::make_unique<QqPanel>(window, m_addresses, *m_visiblePane, *m_qqAsker,
                                          platform.shellOpen(), platform.infoBox(),
                                          platform.numericTest()))
    , m_wangwangStatus(std::make_unique<WangwangStatus>(
          window, m_addresses.WangwangOfflineImageAddresses(), m_addresses.WangwangImagePrefixes(),
          *m_wangwangAsker, *m_hiddenPane))
    , m_wangwangPanel(std::make_unique<WangwangPanel>(window, m_addresses, *m_hiddenPane,
                                                      platform.infoBox(), *m_wangwangStatus))
    , m_onlineReminder(std::make_unique<OnlineReminder>(
          window, m_addresses, *m_wangwangStatus, [&platform] { return platform.createAsker(); },
          platform.createRoundClock(), platform.onlineNotifier()))
    , m_otherPanel(
          std::make_unique<OtherPanel>(window, m_addresses, *m_hiddenPane, platform.infoBox()))
    , m_headerLinks(std::make_unique<HeaderLinks>(m_addresses.settings(), platform.shellOpen(),
                                                  platform.infoBox(), window.frmCX)) {}

WindowPanels::~WindowPanels() = default;

void WindowPanels::load() {
    m_qqPanel->load();
    m_wangwangStatus->load();
}

} // namespace lanque

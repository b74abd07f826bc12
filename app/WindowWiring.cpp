#include "app/WindowWiring.h"

#include "app/ClickIntent.h"
#include "app/frmCX.h"
#include "panels/HeaderLinks.h"
#include "panels/OnlineReminder.h"
#include "platform/BrowserPane.h"
#include "widgets/ClickableLabel.h"

#include <QAbstractButton>

namespace lanque {

WindowWiring::WindowWiring(frmCX &window, const EndpointSettings &settings, Platform &platform)
    : m_panels(window.model(), settings, platform) {
    const WindowModel &m = window.model();
    HeaderLinks &links = m_panels.headerLinks();
    QObject::connect(m.cmdAbout, &QAbstractButton::clicked, &window,
                     [&links] { links.cmdAboutClick(); });
    QObject::connect(qobject_cast<ClickableLabel *>(m.lblAD), &ClickableLabel::clicked, &window,
                     [&links] { links.lblADClick(); });
    QObject::connect(qobject_cast<ClickableLabel *>(m.lblDaohang), &ClickableLabel::clicked,
                     &window, [&links] { links.lblDaohangClick(); });
    OnlineReminder &reminder = m_panels.onlineReminder();
    QObject::connect(qobject_cast<ClickableLabel *>(m.lblTRemind), &ClickableLabel::clicked,
                     &window, [&reminder] { reminder.lblTRemindClick(); });

    // The buttons whose click needs a page: the engine is made ready while a
    // person reaches for one.
    const std::pair<QAbstractButton *, BrowserPane *> needPages[] = {
        {m.cmdQliao, &m_panels.visiblePane()},
        {m.cmdTliao, &m_panels.hiddenPane()},
        {m.cmdAlichn, &m_panels.hiddenPane()}};
    for (const auto &[button, pane] : needPages)
        new ClickIntent(*button, RestBeforeAClick, [pane] { pane->prepare(); });

    window.Load(m_panels);
}

} // namespace lanque

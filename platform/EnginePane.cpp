#include "platform/EnginePane.h"

#include "addresses/ServiceAddresses.h"
#include "platform/DesktopServices.h"
#include "platform/EngineHost.h"
#include "platform/SchemePolicy.h"

namespace lanque {

EnginePane::EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host)
    : m_engine(engine)
    , m_desktop(desktop)
    , m_host(host) {}

EnginePane::~EnginePane() = default;

NavigationId EnginePane::Navigate(const QString &address) {
    const NavigationId id = ++m_lastId;
    if (!acceptInPane(address)) {
        // Handed to the desktop, where a navigation under way goes on, or refused.
        if (routeForAddress(address) == SchemeRoute::Refused)
            reportLater(id, address, false);
        return id;
    }
    if (!m_loader && address == BlankPage) {
        reportLater(id, address, true);
        return id;
    }
    if (!m_loader) {
        EngineSession *session = m_engine.session();
        if (!session) {
            reportLater(id, address, false);
            return id;
        }
        m_loader = session->createLoader(
            m_host, *this, [this](NavigationId done, const QString &reached, bool loaded) {
                Q_EMIT NavigateComplete2(done, reached, loaded);
            });
    }
    m_loader->load(id, address);
    return id;
}

bool EnginePane::acceptInPane(const QString &address) {
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        return true;
    case SchemeRoute::Desktop:
        m_desktop.open(address);
        return false;
    case SchemeRoute::Refused:
        return false;
    }
    return false;
}

void EnginePane::reportLater(NavigationId id, const QString &reached, bool loaded) {
    QMetaObject::invokeMethod(
        this, [this, id, reached, loaded] { Q_EMIT NavigateComplete2(id, reached, loaded); },
        Qt::QueuedConnection);
}

} // namespace lanque

#include "engine/process/ClickGuard.h"

#include "rules/SchemeRoute.h"

#include <utility>

namespace lanque::engine {

ClickGuard::ClickGuard(Tell tell)
    : m_tell(std::move(tell)) {}

void ClickGuard::grant(NavigationId navigation, const QStringList &mayLeadTo) {
    m_navigation = navigation;
    m_handOffs.grant(navigation, mayLeadTo);
}

void ClickGuard::finished(NavigationId navigation, Ended ended) {
    // A page that arrived may still refresh or script its way to the application.
    if (ended == Ended::Loaded)
        m_handOffs.arrived(navigation);
    else
        m_handOffs.ended(navigation);
}

bool ClickGuard::acceptInPane(const QString &address, Lead lead, bool mainFrame) {
    switch (routeForAddress(address)) {
    case SchemeRoute::InPane:
        return true;
    case SchemeRoute::Desktop:
        if (m_handOffs.take(address)) {
            m_tell(address, lead, mainFrame, true);
            return false;
        }
        break;
    case SchemeRoute::Refused:
        break;
    }
    // The click's own navigation led there: the window ends it now, not at
    // its time limit, and the page has left what it was for.
    if (mainFrame && lead != Lead::PageAction) {
        m_handOffs.ledElsewhere(m_navigation);
        m_tell(address, lead, mainFrame, false);
    }
    return false;
}

} // namespace lanque::engine

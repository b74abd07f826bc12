#pragma once

#include "engine/process/PageGuard.h"
#include "rules/HandOffGrant.h"

#include <functional>

namespace lanque::engine {

// The guard of one pane's page, answering the engine at once with the
// click's own grant: web pages load in the pane; an address for the desktop
// never does, and the window hears of it, with whether the grant allows it
// there now; so it does of any other address the page's own navigation led to.
class ClickGuard final : public PageGuard {
public:
    using Tell =
        std::function<void(const QString &address, Lead lead, bool mainFrame, bool mayHandOff)>;
    explicit ClickGuard(Tell tell);

    // A click's navigation begins, and what it may lead to.
    void grant(NavigationId navigation, const QStringList &mayLeadTo);
    void arrived(NavigationId navigation) { m_handOffs.arrived(navigation); }
    void finished(NavigationId navigation, Ended ended);

    bool acceptInPane(const QString &address, Lead lead, bool mainFrame) override;

private:
    Tell m_tell;
    HandOffGrant m_handOffs;
    NavigationId m_navigation = 0;
};

} // namespace lanque::engine

#pragma once

#include "rules/HandOffGrant.h"

#include <QString>

namespace lanque::engine {

// Decides, for every navigation a page starts or is led to, whether it loads
// in the pane, at once, inside the engine's call that asks.
class PageGuard {
public:
    virtual ~PageGuard() = default;
    virtual bool acceptInPane(const QString &address, Lead lead, bool mainFrame) = 0;
};

} // namespace lanque::engine

#pragma once

// The boundary between the program and Qt Network. Presence questions are
// asked by a module of their own, loaded on the first question, so that the
// window's first frame needs none of the network stack: Qt Network, and
// Kerberos and libproxy through it.

#include "addresses/ServiceReach.h"
#include "platform/PresenceAsker.h"

#include <QStringList>
#include <QtPlugin>
#include <chrono>
#include <memory>

namespace lanque {

class PresenceModule {
public:
    virtual ~PresenceModule() = default;
    // Asks with Qt Network, following redirects within `reach` only. Every
    // connection goes through a gate of the module's, which reaches no
    // further, and through the system's proxy settings beyond it. The
    // askers of one reach share one gate and one connection pool, which
    // last as long as the module.
    virtual std::unique_ptr<PresenceAsker> createAsker(const ServiceReach &reach,
                                                       std::chrono::milliseconds timeLimit) = 0;
};

} // namespace lanque

Q_DECLARE_INTERFACE(lanque::PresenceModule, "lanque.PresenceModule/1")

#pragma once

// The boundary between the program and Qt Network. Presence questions are
// asked by a module of their own, loaded on the first question, so that the
// window's first frame needs none of the network stack: Qt Network, and
// Kerberos and libproxy through it.

#include "platform/Locator.h"

#include <QStringList>
#include <QtPlugin>
#include <chrono>
#include <memory>

namespace lanque {

class PresenceModule {
public:
    virtual ~PresenceModule() = default;
    // Asks with Qt Network through the system's proxy settings, following
    // redirects on `sites` only. The module's locators share one connection
    // pool, which lasts as long as the module.
    virtual std::unique_ptr<Locator> createLocator(const QStringList &sites,
                                                   std::chrono::milliseconds timeLimit) = 0;
};

} // namespace lanque

Q_DECLARE_INTERFACE(lanque::PresenceModule, "lanque.PresenceModule/1")

#pragma once

#include "addresses/ServiceReach.h"
#include "platform/PresenceAsker.h"
#include "presence/ModuleLoader.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace lanque {

class PresenceModule;

// Loads the presence module on the first question, then keeps it for the life
// of the program; the questions' askers are made before it is loaded.
class PresenceHost {
public:
    explicit PresenceHost(QString modulePath = installedModulePath());
    ~PresenceHost();
    PresenceHost(const PresenceHost &) = delete;
    PresenceHost &operator=(const PresenceHost &) = delete;

    // Asks through the module, loaded on its first question, within `reach`
    // only. Where the module cannot be loaded, every
    // question fails; the reason went to standard error once. The askers
    // must be destroyed before their host, which they use.
    std::unique_ptr<PresenceAsker>
    createAsker(ServiceReach reach, std::chrono::milliseconds timeLimit = QuestionTimeLimit);

    // Where this build's module lies, relative to the running executable.
    static QString installedModulePath();

private:
    PresenceModule *module();

    ModuleLoader m_loader;
    PresenceModule *m_module = nullptr;
    bool m_failed = false;
};

} // namespace lanque

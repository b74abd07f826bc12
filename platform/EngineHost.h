#pragma once

#include "platform/EngineModule.h"

#include <QString>
#include <memory>

class QPluginLoader;

namespace lanque {

// Loads the engine module and starts the engine the first time a pane needs
// it, then keeps both for the life of the program.
class EngineHost {
public:
    EngineHost(QString modulePath, EngineOptions options);
    ~EngineHost();
    EngineHost(const EngineHost &) = delete;
    EngineHost &operator=(const EngineHost &) = delete;

    // Null when the module cannot be loaded; the reason went to standard error once.
    EngineSession *session();
    bool isStarted() const { return m_session != nullptr; }
    // The engine can render nothing any more; said once on standard error.
    void markStopped();
    // Stopped, or it could not be loaded or started: no page will render.
    bool hasStopped() const { return m_stopped || m_failed; }

    // Where this build's module lies, relative to the running executable.
    static QString installedModulePath();

private:
    QString m_modulePath;
    EngineOptions m_options;
    std::unique_ptr<QPluginLoader> m_loader;
    // Declared after the loader so the pages and profile go first; the module
    // itself stays mapped until the program exits.
    std::unique_ptr<EngineSession> m_session;
    bool m_failed = false;
    bool m_stopped = false;
};

} // namespace lanque

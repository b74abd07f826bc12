#pragma once

#include "platform/EngineModule.h"
#include "platform/ModuleLoader.h"

#include <QObject>
#include <QString>
#include <memory>

namespace lanque {

// Loads the engine module and starts the engine the first time a pane needs
// it, then keeps both for the life of the program.
class EngineHost {
public:
    EngineHost(QString modulePath, ServiceReach reach, RendererLimits renderers = {});
    ~EngineHost();
    EngineHost(const EngineHost &) = delete;
    EngineHost &operator=(const EngineHost &) = delete;

    // Null when the module cannot be loaded; the reason went to standard error once.
    EngineSession *session();
    // Loads the module, starts the engine and gets its first profile ready,
    // each a step of its own from the event loop, so that the window answers
    // between them. session() does at once what is left.
    void prepare();
    bool isStarted() const { return m_session != nullptr; }
    // The engine can render nothing any more; said once on standard error.
    void markStopped();
    // Stopped, or it could not be loaded or started: no page will render.
    bool hasStopped() const { return m_stopped || m_failed; }

    // Where this build's module lies, relative to the running executable.
    static QString installedModulePath();

private:
    // False when the module cannot be loaded or its helper is missing.
    bool loadModule();

    ModuleLoader m_loader;
    EngineOptions m_options;
    EngineModule *m_module = nullptr;
    // Declared after the loader so the pages and profile go first; the module
    // itself stays mapped until the program exits.
    std::unique_ptr<EngineSession> m_session;
    bool m_failed = false;
    bool m_stopped = false;
    bool m_preparing = false;
    QObject m_steps; // the context of the preparing steps: they go with the host
};

} // namespace lanque

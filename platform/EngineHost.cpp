#include "platform/EngineHost.h"

#include "EngineLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <cstdio>
#include <utility>

namespace lanque {

EngineHost::EngineHost(QString modulePath, EngineOptions options)
    : m_modulePath(std::move(modulePath))
    , m_options(std::move(options)) {}

EngineHost::~EngineHost() = default;

QString EngineHost::installedModulePath() {
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QString::fromUtf8(built_in::EngineModuleFromExecutable));
}

void EngineHost::markStopped() {
    if (std::exchange(m_stopped, true))
        return;
    std::fputs("lanque: the browser engine can no longer start its helper process "
               "(QtWebEngineProcess); restart the program\n",
               stderr);
}

EngineSession *EngineHost::session() {
    if (m_session || m_failed)
        return m_session.get();
    m_loader = std::make_unique<QPluginLoader>(m_modulePath);
    auto *module = qobject_cast<EngineModule *>(m_loader->instance());
    if (!module) {
        m_failed = true;
        std::fprintf(stderr, "lanque: the browser engine could not be loaded: %s\n",
                     qPrintable(m_loader->errorString()));
        return nullptr;
    }
    m_session = module->start(m_options);
    return m_session.get();
}

} // namespace lanque

/*
 * Puts off making the QPluginLoader until instance() is first called, so problem() is empty before
 * that and afterwards gives the loader's own text.
 */
#include "presence/ModuleLoader.h"

#include <QPluginLoader>

namespace lanque {

ModuleLoader::ModuleLoader(QString path)
    : m_path(std::move(path)) {}

ModuleLoader::~ModuleLoader() = default;

QObject *ModuleLoader::instance() {
    if (!m_loader)
        m_loader = std::make_unique<QPluginLoader>(m_path);
    return m_loader->instance();
}

QString ModuleLoader::problem() const {
    return m_loader ? m_loader->errorString() : QString();
}

} // namespace lanque

#pragma once

#include <QString>
#include <memory>

class QObject;
class QPluginLoader;

namespace lanque {

// One of the program's modules, loaded on first use and kept, mapped, for the
// life of the program.
class ModuleLoader final {
public:
    explicit ModuleLoader(QString path);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // The module's root object, loaded the first time; null when it cannot
    // be loaded, and problem() says why.
    QObject *instance();
    QString problem() const;
    const QString &path() const { return m_path; }

private:
    const QString m_path;
    std::unique_ptr<QPluginLoader> m_loader;
};

} // namespace lanque

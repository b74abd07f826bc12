#pragma once

#include "platform/BrowserPane.h"
#include "platform/EngineModule.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace lanque {

class EngineHost;
class ShellOpen;

// A browser pane whose engine page is made on the first navigation that needs
// one. Until then a pane is blank: the host's own white surface. Messenger
// addresses go to the desktop and other schemes are refused without the engine.
class EnginePane final : public BrowserPane, private NavigationGuard {
    Q_OBJECT
public:
    // With a host the pane shows what it loads inside it; without, nobody sees it.
    EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
               std::chrono::milliseconds timeLimit = NavigationTimeLimit);
    ~EnginePane() override;

    NavigationId Navigate(const QString &address) override;
    NavigationId Locate(const QString &address) override;

private:
    NavigationId start(const QString &address, LoadUntil until);
    bool acceptInPane(const QString &address) override;
    void reportLater(NavigationId id, const QString &reached, bool loaded);

    EngineHost &m_engine;
    ShellOpen &m_desktop;
    QPointer<QWidget> m_host;
    const std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<EngineLoader> m_loader;
    NavigationId m_lastId = 0;
};

} // namespace lanque

#pragma once

#include "platform/BrowserPane.h"
#include "platform/EngineModule.h"
#include "rules/HandOffGuard.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;

namespace lanque {

class EngineHost;
class PaneNotice;
class ShellOpen;

// How long a pane's page stays with nothing under way before it is given
// back, with the renderer that drew it; the next navigation makes a new one.
inline constexpr std::chrono::milliseconds PageIdleLimit = std::chrono::seconds(60);

// A browser pane whose engine page is made on the first navigation that needs
// one. Until then a pane is blank: the host, which has no background of its
// own. Messenger addresses go to the desktop and other schemes are refused
// without the engine. Everything it reports, it reports from the event loop.
class EnginePane final : public BrowserPane, private NavigationGuard {
    Q_OBJECT
public:
    // With a host the pane shows what it loads inside it; without, nobody sees it.
    EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
               std::chrono::milliseconds timeLimit = NavigationTimeLimit,
               std::chrono::milliseconds idleLimit = PageIdleLimit,
               HandOffGuard::Clock clock = &std::chrono::steady_clock::now);
    ~EnginePane() override;

    NavigationId Navigate(const QString &address, const QStringList &mayLeadTo = {}) override;
    void ShowNotice(const QString &text) override;
    bool ShowPicture(const QByteArray &picture) override;

private:
    bool acceptInPane(const QString &address, Lead lead, bool mainFrame) override;
    // Ends the navigation under way as `how` once the engine is out of the
    // call that asked: the engine leaves a navigation it was refused hanging.
    void endUnderWayLater(Ended how, const QString &reached);
    void clearPicture();
    void reportLater(NavigationId id, const QString &reached, Ended ended);
    template <class Emit> void later(Emit emit);
    void onFinished(NavigationId id, const QString &reached, Ended ended);
    void onRendererLost(bool forGood);

    EngineHost &m_engine;
    ShellOpen &m_desktop;
    QPointer<QWidget> m_host;
    const std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<EngineLoader> m_loader;
    HandOffGuard m_handOffs;
    NavigationId m_lastId = 0;
    // The engine's navigation under way, 0 when there is none.
    NavigationId m_underWay = 0;
    // Started when the page has nothing under way; on time-out the page goes.
    QTimer m_idle;
    QPointer<PaneNotice> m_notice;
    QPointer<QLabel> m_picture;
};

} // namespace lanque

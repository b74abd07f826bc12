#pragma once

#include "platform/BrowserPane.h"
#include "platform/EngineModule.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;

namespace lanque {

class EngineHost;
class ShellOpen;

// How long after the program's own navigation a page may still lead to a
// desktop application: the service's redirect, or its page's own redirect.
inline constexpr std::chrono::milliseconds HandOffWindow = std::chrono::seconds(5);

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
               std::chrono::milliseconds idleLimit = PageIdleLimit);
    ~EnginePane() override;

    NavigationId Navigate(const QString &address) override;
    void ShowNotice(const QString &text) override;
    bool ShowPicture(const QByteArray &picture) override;

private:
    enum class Asker { Program, Page };

    void clearPicture();
    bool acceptInPane(const QString &address, Lead lead) override;
    // Where an address goes, whoever asks: true when the pane is to load it;
    // otherwise it went to the desktop or nowhere.
    bool route(const QString &address, Asker asker, Lead lead = Lead::Navigation);
    void reportLater(NavigationId id, const QString &reached, bool loaded);
    template <class Emit> void later(Emit emit);
    void sayEngineStopped();
    void onFinished(NavigationId id, const QString &reached, bool loaded);
    void onRendererLost(bool forGood);

    EngineHost &m_engine;
    ShellOpen &m_desktop;
    QPointer<QWidget> m_host;
    const std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<EngineLoader> m_loader;
    NavigationId m_lastId = 0;
    // The engine's navigation under way, 0 when there is none.
    NavigationId m_underWay = 0;
    // Started when the page has nothing under way; on time-out the page goes.
    QTimer m_idle;
    // A page may lead to one desktop application, by a redirect of the
    // navigation a click started or of the page it loaded, shortly after the click.
    struct HandOff {
        NavigationId navigation;
        QDeadlineTimer deadline;
        bool reported = false; // the navigation has ended; its page may still redirect
    };
    std::optional<HandOff> m_handOff;
    // The navigation whose page led to a desktop application, and where.
    std::optional<std::pair<NavigationId, QString>> m_handedOff;
    QPointer<QLabel> m_notice;
    QPointer<QLabel> m_picture;
};

} // namespace lanque

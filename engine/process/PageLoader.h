#pragma once

#include "engine/channel/EngineSession.h"
#include "engine/process/PageGuard.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace lanque::engine {

class GuardedPage;
class PageRetirement;
class RendererLedger;
class RendererWatch;
class SessionProfiles;

// One engine page, in a view filling the host or without a view: it loads
// the program's navigations and reports each once, when it ends, fails, is
// cut short or runs out of time. Its view starts hidden. Once the loader is
// gone, the page goes nowhere and reports nothing; it is retired.
class PageLoader final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        EngineLoader::Finished finished;
        EngineLoader::Arrived arrived;
        EngineLoader::RendererLost lost;
    };
    PageLoader(SessionProfiles &profiles, RendererLedger &ledger, PageRetirement &retirement,
               QWidget *host, PageGuard &guard, std::chrono::milliseconds timeLimit,
               Callbacks callbacks);
    ~PageLoader() override;

    void load(NavigationId id, const QString &address);
    void stop(Ended how, const QString &reached);
    void setPageShown(bool shown);
    // The engine's page, for its frames and the input given to it.
    QWebEngineView *view() const;
    QWebEnginePage *page() const;

private:
    struct Navigation {
        NavigationId id;
        QString address;       // as it was sent
        QList<QUrl> addresses; // where it went: the address sent, then each redirect
        bool arrived = false;  // its page has begun to arrive
        bool started = false;  // the engine reported its load's start
    };

    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onUrlChanged(const QUrl &url);
    void begin(Navigation navigation);
    void finish(QString reached, Ended how);
    void cutShort();
    bool belongsToNavigation(const QUrl &url) const;

    void onRendererGone(bool forGood);

    Callbacks m_callbacks;
    PageRetirement &m_retirement;
    QPointer<QWidget> m_host;
    QPointer<QWebEngineView> m_view;
    QPointer<GuardedPage> m_page;
    QTimer m_timeLimit;
    std::optional<Navigation> m_underWay;
    std::unique_ptr<RendererWatch> m_renderer;
};

} // namespace lanque::engine

#pragma once

#include "engine/channel/EngineSession.h"
#include "platform/BrowserPane.h"
#include "rules/HandOffGrant.h"
#include "widgets/OverlayDisplay.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace lanque {

class EngineHost;
class ShellOpen;

// How long a page that shows nothing stays once its navigation has ended
// before it is given back, with the renderer that drew it.
inline constexpr std::chrono::milliseconds PageIdleLimit = std::chrono::seconds(60);

// A browser pane that makes an engine page of its own for every navigation
// that loads in it: the page belongs to that click alone, and the next click,
// or a notice or picture its display (drawn over the host) shows in its place, ends it. Until the
// first such navigation a pane is blank: the host, which has no background of its own. Messenger
// addresses go to the desktop and other schemes are refused without the engine. Everything it
// reports, it reports from the event loop.
class EnginePane final : public BrowserPane {
    Q_OBJECT
public:
    // With a host the pane shows what it loads inside it; without, nobody sees it.
    EnginePane(EngineHost &engine, ShellOpen &desktop, QWidget *host,
               std::chrono::milliseconds timeLimit = NavigationTimeLimit,
               std::chrono::milliseconds idleLimit = PageIdleLimit,
               HandOffGrant::Clock clock = &std::chrono::steady_clock::now,
               std::chrono::milliseconds pictureBudget = PictureDecodeBudget);
    ~EnginePane() override;

    NavigationId Navigate(const QString &address, const QStringList &mayLeadTo = {}) override;
    PaneDisplay &display() override;
    bool hasEngineStopped() const override;
    void prepare() override;

private:
    class ClickNavigation;
    friend class ClickNavigation;

    // The last click decides: the page of the one before is destroyed now, and
    // nothing it does reaches anyone. With `keepWhatItShows`, a page on show
    // stays as a still picture until the new click's own answer takes its place.
    void endPage(bool keepWhatItShows);
    // The engine refused the page an address this pane must hear of.
    void onAsked(ClickNavigation &click, const QString &address, Lead lead, bool mainFrame,
                 bool mayHandOff);
    void onFinished(ClickNavigation &click, NavigationId id, const QString &reached, Ended ended);
    void onRendererLost(ClickNavigation &click, bool forGood);
    // Ends the page's navigation as `how` once the engine is out of the call
    // that asked: the engine leaves a navigation it was refused hanging.
    void endUnderWayLater(const ClickNavigation &click, Ended how, const QString &reached);
    // The page's answer arrived: it alone is on show.
    void showPage();
    void reportLater(NavigationId id, const QString &reached, Ended ended);
    void reportHandOffFailedLater(NavigationId id, const HandOff &answer);
    // What the desktop tells later of navigation `id`'s application, said
    // while no newer navigation has taken its place.
    LaterFailure laterFailureOf(NavigationId id);
    // Says handedOffNothing once the click's chance to hand off is over unused.
    void watchHandOff(const ClickNavigation &click, Ended ended);
    template <class Emit> void later(Emit emit);

    EngineHost &m_engine;
    ShellOpen &m_desktop;
    QPointer<QWidget> m_host;
    const std::chrono::milliseconds m_timeLimit;
    const HandOffGrant::Clock m_clock;
    std::unique_ptr<ClickNavigation> m_click;
    NavigationId m_lastId = 0;
    // Started when a page that shows nothing has nothing under way; on time-out it is destroyed.
    QTimer m_idle;
    OverlayDisplay m_display;
    // Looks now and then whether the click's page still may hand off.
    QTimer m_handOffWatch;
};

} // namespace lanque

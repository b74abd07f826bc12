#pragma once

// The boundary between the program and the browser engine. The engine lives in
// a module of its own that is loaded on the first navigation that needs it, so
// the window starts, and idles, without it.

#include "addresses/ServiceReach.h"
#include "platform/BrowserPane.h"
#include "rules/HandOffGuard.h"

#include <QStringList>
#include <QtPlugin>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace lanque {

// Decides, for every navigation a page starts or is led to, whether it loads
// in the pane; what goes to the desktop is handed over by the guard itself.
class NavigationGuard {
public:
    virtual ~NavigationGuard() = default;
    virtual bool acceptInPane(const QString &address, Lead lead, bool mainFrame) = 0;
};

// One page of the engine, shown in a host widget or in none.
class EngineLoader {
public:
    // Called when a navigation ended: where it ended, and how.
    using Finished = std::function<void(NavigationId, const QString &reached, Ended ended)>;
    // Called when the page a navigation leads to begins to arrive: from then
    // on its time limit no longer ends it.
    using Arrived = std::function<void(NavigationId)>;
    // Called when the process that rendered the page died; `forGood` when the
    // engine can no longer start one at all.
    using RendererLost = std::function<void(bool forGood)>;

    virtual ~EngineLoader() = default;
    // Loads `address` as navigation `id`; a navigation still under way is
    // reported as cut short first, with the address it was sent to.
    virtual void load(NavigationId id, const QString &address) = 0;
    // Stops the navigation under way, if any, and reports it as `how`, with
    // `reached` or else the address it was sent to.
    virtual void stop(Ended how = Ended::CutShort, const QString &reached = {}) = 0;
    // Shows or hides the page in its host; it goes on loading either way.
    virtual void setPageShown(bool shown) = 0;
};

// The running engine and its off-the-record profiles.
class EngineSession {
public:
    virtual ~EngineSession() = default;
    // Gets the profile the first page will have ready, with no page.
    virtual void prepare() = 0;
    // A navigation whose page has not begun to arrive within `timeLimit` is
    // stopped and reported as timed out, with the address it was sent to.
    struct Callbacks {
        EngineLoader::Finished finished;
        EngineLoader::Arrived arrived;
        EngineLoader::RendererLost lost;
    };
    virtual std::unique_ptr<EngineLoader> createLoader(QWidget *host, NavigationGuard &guard,
                                                       std::chrono::milliseconds timeLimit,
                                                       Callbacks callbacks) = 0;
};

// How much a page's renderer is given before it is ended, and how long the
// engine is given after. Tests shorten them; the program keeps these.
struct RendererLimits {
    // A renderer asked to run a script of nothing, for a page in service.
    std::chrono::milliseconds answer = std::chrono::seconds(2);
    // The same, for a page whose click is over: no new page loads meanwhile.
    std::chrono::milliseconds retiredAnswer = std::chrono::seconds(1);
    // After a stuck renderer was ended, before the next page loads: the
    // engine forgets the process in this time.
    std::chrono::milliseconds settle = std::chrono::milliseconds(200);
    // How often a renderer's memory is looked at; its ceiling; how much more
    // the program may hold for it than as its page was made.
    std::chrono::milliseconds memoryCheck = std::chrono::milliseconds(200);
    qint64 rendererMemoryKiB = 512 * 1024;
    qint64 programGrowthKiB = 384 * 1024;
};

// What the running engine is allowed to reach (every request of a page, of
// whatever kind, goes there or is blocked before it leaves the machine), and
// its renderers' limits.
struct EngineOptions {
    ServiceReach reach;
    RendererLimits renderers;
};

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual std::unique_ptr<EngineSession> start(const EngineOptions &options) = 0;
};

} // namespace lanque

Q_DECLARE_INTERFACE(lanque::EngineModule, "lanque.EngineModule/1")

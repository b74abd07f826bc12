#pragma once

// The window's side of the browser engine, which runs in a process of its own:
// the window starts it on intent and it ends once the panes are idle.

#include "addresses/ServiceReach.h"
#include "platform/BrowserPane.h"
#include "rules/HandOffGrant.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace lanque {

// One page of the engine, shown in a host widget or in none.
class EngineLoader {
public:
    // Called when a navigation ended: where it ended, and how.
    using Finished = std::function<void(NavigationId, const QString &reached, Ended ended)>;
    // Called when the page a navigation leads to begins to arrive: from then
    // on its time limit no longer ends it.
    using Arrived = std::function<void(NavigationId)>;
    // Called when what rendered the page died; `forGood` when the engine can
    // no longer render one at all.
    using RendererLost = std::function<void(bool forGood)>;
    // Called when the page was refused an address its pane must hear of: one
    // for the desktop (`mayHandOff`: the click's grant allowed it there and
    // then), or one its own navigation led to in the main frame.
    using Asked =
        std::function<void(const QString &address, Lead lead, bool mainFrame, bool mayHandOff)>;

    virtual ~EngineLoader() = default;
    // Loads `address` as navigation `id`, which may lead to applications of
    // `mayLeadTo` only; a navigation still under way is reported as cut short
    // first, with the address it was sent to.
    virtual void load(NavigationId id, const QString &address, const QStringList &mayLeadTo) = 0;
    // Stops the navigation under way, if any, and reports it as `how`, with
    // `reached` or else the address it was sent to.
    virtual void stop(Ended how = Ended::CutShort, const QString &reached = {}) = 0;
    // Shows or hides the page in its host; it goes on loading either way.
    virtual void setPageShown(bool shown) = 0;
};

// The engine, started when first asked for.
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
        EngineLoader::Asked asked;
    };
    virtual std::unique_ptr<EngineLoader>
    createLoader(QWidget *host, std::chrono::milliseconds timeLimit, Callbacks callbacks) = 0;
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
    // the engine may hold for it than as its page was made.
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

} // namespace lanque

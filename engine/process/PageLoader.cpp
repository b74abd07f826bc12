#include "engine/process/PageLoader.h"

#include "engine/process/GuardedPage.h"
#include "engine/process/ImageDocument.h"
#include "engine/process/PageRetirement.h"
#include "engine/process/RendererWatch.h"
#include "engine/process/SessionProfiles.h"
#include "rules/SiteRule.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

namespace lanque::engine {

PageLoader::PageLoader(SessionProfiles &profiles, RendererLedger &ledger,
                       PageRetirement &retirement, QWidget *host, PageGuard &guard,
                       std::chrono::milliseconds timeLimit, Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
    , m_retirement(retirement)
    , m_host(host) {
    QWebEngineProfile &profile = profiles.forNewPage();
    const auto accepted = [this](const QUrl &url) {
        if (m_underWay)
            m_underWay->addresses.append(url);
    };
    // Its view is made when the page is first on show: most pages lead to
    // a client and are never seen.
    m_page = new GuardedPage(profile, guard, accepted, nullptr);
    if (host) {
        // The pane is part of the window: what lies beneath it shows through,
        // before, during and after a load, and a lone image sits at its top left.
        m_page->setBackgroundColor(Qt::transparent);
        m_page->scripts().insert(imageOnTheWindow());
    }
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(timeLimit);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        // The time limit is for reaching the page. A navigation whose page
        // has not begun to arrive ends as timed out; one that has arrived
        // goes on loading. Either way the renderer is checked next.
        if (m_underWay && !m_underWay->arrived)
            stop(Ended::TimedOut, {});
        // Hang check: a renderer stuck in a script would hold this page for
        // good. When this page has a renderer process (a PID), that process
        // must run a script of nothing in time or it is ended.
        if (m_page->renderProcessPid() > 0)
            m_renderer->checkItAnswers();
    });
    profiles.track(*m_page);
    m_renderer = std::make_unique<RendererWatch>(*m_page, ledger,
                                                 [this](bool forGood) { onRendererGone(forGood); });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PageLoader::onLoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &PageLoader::onUrlChanged);
}

PageLoader::~PageLoader() {
    const bool runsADocument = m_renderer->runsADocument();
    m_renderer.reset();
    if (!m_page)
        return; // its host took it along
    m_page->disconnect(this);
    m_page->retire();
    QObject *owner = m_page;
    if (m_view) {
        setPageShown(false);
        owner = m_view;
    }
    m_retirement.retire(m_page, owner, runsADocument);
}

QWebEngineView *PageLoader::view() const {
    return m_view;
}

QWebEnginePage *PageLoader::page() const {
    return m_page;
}

void PageLoader::load(NavigationId id, const QString &address) {
    // The engine folds a new load into one under way and never reports the
    // old one on its own, so it is reported here as cut short.
    cutShort();
    begin({id, address, {QUrl(address)}});
    // At once: its renderer is its own, whatever another page's is stuck in.
    m_page->load(QUrl(address));
}

void PageLoader::stop(Ended how, const QString &reached) {
    if (!m_underWay)
        return;
    finish(reached.isEmpty() ? m_underWay->address : reached, how);
    m_page->triggerAction(QWebEnginePage::Stop);
}

void PageLoader::setPageShown(bool shown) {
    if (!m_host || (!shown && !m_view))
        return;
    if (shown && !m_view) {
        // Tab and the accessibility bus are the window's view of the page:
        // this one is drawn offscreen, for its frames, and given input directly.
        m_view = new QWebEngineView();
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_page->setParent(m_view);
        m_view->setPage(m_page);
        m_view->resize(m_host->size());
    }
    if (!shown) {
        m_view->hide();
        if (m_host->layout())
            m_host->layout()->removeWidget(m_view);
        m_view->setParent(nullptr);
        return;
    }
    // A host keeps its layout when a page it held was given back.
    auto *layout = qobject_cast<QVBoxLayout *>(m_host->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_view);
    m_view->show();
}

void PageLoader::cutShort() {
    if (m_underWay)
        finish(m_underWay->address, Ended::CutShort);
}

void PageLoader::begin(Navigation navigation) {
    m_underWay = std::move(navigation);
    m_timeLimit.start();
}

void PageLoader::finish(QString reached, Ended how) {
    // `reached` is a copy: it may have been the address of the navigation ending here.
    const NavigationId id = std::exchange(m_underWay, std::nullopt)->id;
    m_timeLimit.stop();
    m_callbacks.finished(id, reached, how);
}

bool PageLoader::belongsToNavigation(const QUrl &url) const {
    // Events of a navigation already reported (stopped, or dropped for a blank
    // page) can arrive after the next one began; they name none of its addresses.
    return m_underWay && m_underWay->addresses.contains(url);
}

void PageLoader::onRendererGone(bool forGood) {
    // What was under way will not come; the next load starts a new renderer.
    if (m_underWay)
        finish(m_underWay->address, forGood ? Ended::EngineStopped : Ended::Failed);
    m_callbacks.lost(forGood);
}

void PageLoader::onUrlChanged(const QUrl &url) {
    // The engine moves the page to a new address when the answer to the
    // navigation begins to arrive; failed loads show no page, so never get here.
    if (!belongsToNavigation(url) || m_underWay->arrived)
        return;
    m_underWay->arrived = true;
    m_renderer->pageShown();
    // A load the engine folded into the one before reports neither its start
    // nor its end: its page having arrived is all that comes of it.
    if (!m_underWay->started)
        return finish(addressText(url), Ended::Loaded);
    m_callbacks.arrived(m_underWay->id);
}

void PageLoader::onLoadingChanged(const QWebEngineLoadingInfo &info) {
    // A page arrived, the same address as the last one too: the renderer works.
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        m_renderer->pageShown();
    // Loads a page begins itself (a link, a script) are not the program's
    // navigations, and nothing is reported for them.
    // Once its page has arrived, the page's load is that navigation's, even
    // when the engine, having folded two loads into one, names the other.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && m_underWay &&
        belongsToNavigation(info.url()))
        m_underWay->started = true;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || !m_underWay ||
        (!m_underWay->arrived && !belongsToNavigation(info.url())))
        return;
    // A page that has arrived stays, whatever of it then fails to load; an
    // HTTP error is no page of the service's answer.
    const bool httpError = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    const bool loaded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
                        (m_underWay->arrived && !httpError);
    finish(addressText(info.url()), loaded ? Ended::Loaded : Ended::Failed);
}

} // namespace lanque::engine

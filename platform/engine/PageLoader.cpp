#include "platform/engine/PageLoader.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <utility>

namespace lanque::engine {

namespace {

// How long a renderer may take to run a script of nothing, once its
// navigation ran out of time, before it counts as hung.
constexpr std::chrono::milliseconds RendererAnswerLimit = std::chrono::seconds(2);
// No service page needs more; a renderer past it is ended, as the system's
// out-of-memory killer would, before it takes the machine.
constexpr qint64 RendererMemoryLimitKiB = 512 * 1024;

Lead lead(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeTyped:
        // Only the program loads an address; its server's redirects keep the type.
        return Lead::Navigation;
    case QWebEnginePage::NavigationTypeRedirect:
        return Lead::Redirect;
    default:
        return Lead::PageAction;
    }
}

// Every navigation, whoever starts it, is put to the guard; the loader hears
// of each address the page itself goes to.
class GuardedPage final : public QWebEnginePage {
public:
    using Accepted = std::function<void(const QUrl &)>;

    GuardedPage(QWebEngineProfile &profile, NavigationGuard &guard, Accepted accepted,
                QObject *parent)
        : QWebEnginePage(&profile, parent)
        , m_guard(guard)
        , m_accepted(std::move(accepted)) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        const bool accepted =
            m_guard.acceptInPane(QString::fromUtf8(url.toEncoded()), lead(type), isMainFrame);
        if (accepted && isMainFrame)
            m_accepted(url);
        return accepted;
    }

    // No page opens a window, a dialog or a file chooser.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override {
        return {};
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    NavigationGuard &m_guard;
    Accepted m_accepted;
};

// A page gets nothing beyond showing itself: no permission, no full screen,
// no protocol handler, no file system, no certificate exception.
void refuseEverythingAsked(QWebEnginePage *page) {
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [page](const QUrl &origin, QWebEnginePage::Feature feature) {
                         page->setFeaturePermission(origin, feature,
                                                    QWebEnginePage::PermissionDeniedByUser);
                     });
    QObject::connect(page, &QWebEnginePage::fullScreenRequested, page,
                     [](QWebEngineFullScreenRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
                     [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
                     [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::quotaRequested, page,
                     [](QWebEngineQuotaRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::certificateError, page,
                     [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

// The engine shows a lone image centred on a dark background of its own; here
// it is drawn at the top left on the page's background, like a picture on the
// window. Applied as the image document is built, so nothing else is ever drawn.
QWebEngineScript imageOnTheWindow() {
    QWebEngineScript script;
    script.setName(QStringLiteral("lanque-image-on-the-window"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    // Rules of the page's own style sheet marked important win over the
    // image document's inline style, however often it is set again.
    script.setSourceCode(QStringLiteral(R"((function () {
    if (!String(document.contentType).startsWith('image/'))
        return;
    const style = document.createElement('style');
    style.textContent =
        'body { margin: 0 !important; background: transparent !important; height: auto !important; }' +
        'img { margin: 0 !important; background: transparent !important; }';
    const place = () => {
        if (!document.documentElement)
            return false;
        (document.head || document.documentElement).appendChild(style);
        return true;
    };
    if (place())
        return;
    const watch = new MutationObserver(() => { if (place()) watch.disconnect(); });
    watch.observe(document, {childList: true});
})();)"));
    return script;
}

QString text(const QUrl &url) {
    return QString::fromUtf8(url.toEncoded());
}

} // namespace

PageLoader::PageLoader(QWebEngineProfile &profile, QWidget *host, NavigationGuard &guard,
                       std::chrono::milliseconds timeLimit, EngineSession::Callbacks callbacks)
    : m_callbacks(std::move(callbacks))
    , m_host(host) {
    const auto accepted = [this](const QUrl &url) {
        if (m_underWay)
            m_underWay->addresses.append(url);
    };
    if (host) {
        m_view = new QWebEngineView(host);
        m_page = new GuardedPage(profile, guard, accepted, m_view);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        // The pane is part of the window: what lies beneath it shows through,
        // before, during and after a load, and a lone image sits at its top left.
        m_page->setBackgroundColor(Qt::transparent);
        m_page->scripts().insert(imageOnTheWindow());
        m_view->setAccessibleName(host->accessibleName());
        host->setFocusProxy(m_view);
        // A host keeps its layout when a page it held was given back.
        auto *layout = qobject_cast<QVBoxLayout *>(host->layout());
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_view);
        m_view->show();
    } else {
        m_page = new GuardedPage(profile, guard, accepted, this);
    }
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(timeLimit);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        // A page that has arrived is not ended for what it still loads; its
        // renderer is only checked, as the renderer of one that never came is.
        if (m_underWay && !m_underWay->arrived)
            stop(Ended::TimedOut, {});
        // A renderer stuck in a page's script would fail every navigation after.
        endAHungRenderer();
    });
    m_memoryWatch.setInterval(200);
    connect(&m_memoryWatch, &QTimer::timeout, this, &PageLoader::watchRendererMemory);
    m_memoryWatch.start();
    refuseEverythingAsked(m_page);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PageLoader::onLoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &PageLoader::onUrlChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &PageLoader::onRendererGone);
}

PageLoader::~PageLoader() {
    if (m_page)
        m_page->disconnect(this);
    if (m_host && m_host->focusProxy() == m_view)
        m_host->setFocusProxy(nullptr);
    // The page must go before the profile does: take what was made here along.
    delete m_view.data();
    delete m_page.data();
}

void PageLoader::load(NavigationId id, const QString &address) {
    // The engine folds a new load into one under way and never reports the
    // old one on its own, so it is reported here as cut short.
    cutShort();
    begin({id, address, {QUrl(address)}});
    m_page->load(QUrl(address));
}

void PageLoader::stop(Ended how, const QString &reached) {
    if (!m_underWay)
        return;
    finish(reached.isEmpty() ? m_underWay->address : reached, how);
    m_page->triggerAction(QWebEnginePage::Stop);
}

void PageLoader::setPageShown(bool shown) {
    if (m_view)
        m_view->setVisible(shown);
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

void PageLoader::onRendererGone() {
    // What was under way will not come; the next load starts a new renderer.
    m_rendererLosses = m_rendererShowedPage ? 0 : m_rendererLosses + 1;
    m_rendererShowedPage = false;
    const bool forGood = m_rendererLosses >= 2;
    if (m_underWay)
        finish(m_underWay->address, forGood ? Ended::EngineStopped : Ended::Failed);
    m_callbacks.lost(forGood);
}

void PageLoader::rendererShowedAPage() {
    m_rendererShowedPage = true;
    m_rendererLosses = 0;
}

void PageLoader::endAHungRenderer() {
    const qint64 renderer = m_page->renderProcessPid();
    if (renderer <= 0)
        return;
    auto answered = std::make_shared<bool>(false);
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [answered](const QVariant &) { *answered = true; });
    QTimer::singleShot(RendererAnswerLimit, this, [this, answered, renderer] {
        if (!*answered && m_page->renderProcessPid() == renderer)
            ::kill(pid_t(renderer), SIGKILL);
    });
}

void PageLoader::watchRendererMemory() {
    const qint64 renderer = m_page->renderProcessPid();
    if (renderer <= 0)
        return;
    QFile status(QStringLiteral("/proc/%1/status").arg(renderer));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // In kB.
        if (line.startsWith("VmRSS:") &&
            line.mid(6).trimmed().split(' ').first().toLongLong() > RendererMemoryLimitKiB) {
            ::kill(pid_t(renderer), SIGKILL);
            return;
        }
    }
}

void PageLoader::onUrlChanged(const QUrl &url) {
    // The engine moves the page to a new address when the answer to the
    // navigation begins to arrive; failed loads show no page, so never get here.
    if (!belongsToNavigation(url) || m_underWay->arrived)
        return;
    m_underWay->arrived = true;
    rendererShowedAPage();
    // A load the engine folded into the one before reports neither its start
    // nor its end: its page having arrived is all that comes of it.
    if (!m_underWay->started)
        return finish(text(url), Ended::Loaded);
    m_callbacks.arrived(m_underWay->id);
}

void PageLoader::onLoadingChanged(const QWebEngineLoadingInfo &info) {
    // A page arrived, the same address as the last one too: the renderer works.
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        rendererShowedAPage();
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
    finish(text(info.url()), loaded ? Ended::Loaded : Ended::Failed);
}

} // namespace lanque::engine

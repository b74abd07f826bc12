#include "platform/WebEnginePane.h"

#include "addresses/ServiceAddresses.h"
#include "platform/BrowserEngine.h"
#include "platform/DesktopServices.h"
#include "platform/SchemePolicy.h"

#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lanque {

namespace {

// Lets the pane load web pages only, passes messenger addresses to the desktop,
// and refuses everything else, whoever starts the navigation.
class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile &profile, ShellOpen &desktop, QObject *parent)
        : QWebEnginePage(&profile, parent)
        , m_desktop(desktop) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
        switch (routeForScheme(url.scheme().toLower())) {
        case SchemeRoute::InPane:
            return true;
        case SchemeRoute::Desktop:
            m_desktop.open(QString::fromUtf8(url.toEncoded()));
            return false;
        case SchemeRoute::Refused:
            return false;
        }
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    ShellOpen &m_desktop;
};

} // namespace

WebEnginePane::WebEnginePane(BrowserEngine &engine, ShellOpen &desktop, QWidget *host)
    : m_engine(engine)
    , m_desktop(desktop)
    , m_host(host) {}

WebEnginePane::~WebEnginePane() {
    // The page must go before the engine's profile does, so the pane takes what
    // it made with it: the view in the host (which owns its page), or the page.
    delete m_view.data();
    delete m_page.data();
}

NavigationId WebEnginePane::Navigate(const QString &address) {
    const NavigationId id = ++m_lastId;

    const SchemeRoute route = routeForAddress(address);
    if (route == SchemeRoute::Desktop) {
        // Nothing loads in the pane: a navigation in progress goes on.
        m_desktop.open(address);
        return id;
    }

    if (m_inFlight != 0) {
        // The engine folds the new load into the old one and never reports the
        // old one on its own, so it is reported here as cut short.
        const QString reached = m_page ? QString::fromUtf8(m_page->url().toEncoded()) : QString();
        Q_EMIT NavigateComplete2(m_inFlight, reached, false);
        m_inFlight = 0;
    }

    if (route == SchemeRoute::Refused) {
        reportLater(id, address, false);
        return id;
    }
    if (!m_page && address == BlankPage) {
        reportLater(id, address, true);
        return id;
    }

    ensurePage();
    m_inFlight = id;
    m_page->load(QUrl(address));
    return id;
}

void WebEnginePane::ensurePage() {
    if (m_page)
        return;
    if (m_host) {
        auto *view = new QWebEngineView(m_host);
        m_view = view;
        m_page = new GuardedPage(m_engine.profile(), m_desktop, view);
        view->setPage(m_page);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->setAccessibleName(m_host->accessibleName());
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->show();
    } else {
        m_page = new GuardedPage(m_engine.profile(), m_desktop, this);
    }
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEnginePane::onLoadingChanged);
}

void WebEnginePane::onLoadingChanged(const QWebEngineLoadingInfo &info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load the page began itself (a link, a script) carries on the latest navigation.
        if (m_inFlight == 0)
            m_inFlight = m_lastId;
        return;
    }
    if (m_inFlight == 0)
        return;
    const NavigationId id = m_inFlight;
    m_inFlight = 0;
    Q_EMIT NavigateComplete2(id, QString::fromUtf8(info.url().toEncoded()),
                             info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

void WebEnginePane::reportLater(NavigationId id, const QString &reached, bool loaded) {
    QMetaObject::invokeMethod(
        this, [this, id, reached, loaded] { Q_EMIT NavigateComplete2(id, reached, loaded); },
        Qt::QueuedConnection);
}

} // namespace lanque

#include "platform/engine/PageLoader.h"

#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>

namespace lanque::engine {

namespace {

// Every navigation, whoever starts it, is put to the guard.
class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile &profile, NavigationGuard &guard, QObject *parent)
        : QWebEnginePage(&profile, parent)
        , m_guard(guard) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
        return m_guard.acceptInPane(QString::fromUtf8(url.toEncoded()));
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    NavigationGuard &m_guard;
};

} // namespace

PageLoader::PageLoader(QWebEngineProfile &profile, QWidget *host, NavigationGuard &guard,
                       Finished finished)
    : m_finished(std::move(finished)) {
    if (host) {
        m_view = new QWebEngineView(host);
        m_page = new GuardedPage(profile, guard, m_view);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_view->setAccessibleName(host->accessibleName());
        host->setFocusProxy(m_view);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        m_view->show();
    } else {
        m_page = new GuardedPage(profile, guard, this);
    }
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PageLoader::onLoadingChanged);
}

PageLoader::~PageLoader() {
    // The page must go before the profile does: take what was made here along.
    delete m_view.data();
    delete m_page.data();
}

void PageLoader::load(NavigationId id, const QString &address) {
    if (m_inFlight != 0) {
        // The engine folds a new load into one under way and never reports the
        // old one on its own, so it is reported here as cut short.
        const NavigationId cut = std::exchange(m_inFlight, 0);
        m_finished(cut, QString::fromUtf8(m_page->url().toEncoded()), false);
    }
    m_latest = id;
    m_inFlight = id;
    m_page->load(QUrl(address));
}

void PageLoader::onLoadingChanged(const QWebEngineLoadingInfo &info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load the page began itself (a link, a script) carries on the latest navigation.
        if (m_inFlight == 0)
            m_inFlight = m_latest;
        return;
    }
    if (m_inFlight == 0)
        return;
    const NavigationId id = std::exchange(m_inFlight, 0);
    m_finished(id, QString::fromUtf8(info.url().toEncoded()),
               info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

} // namespace lanque::engine

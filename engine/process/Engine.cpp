// The browser engine in its own process: Qt WebEngine's profiles and pages.

#include "engine/process/Engine.h"

#include "addresses/ServiceLanguages.h"
#include "engine/process/PageRetirement.h"
#include "engine/process/RendererLedger.h"
#include "engine/process/SessionProfiles.h"
#include "rules/SiteRule.h"

#include <QDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace lanque::engine {

// Every request of every page, whatever it is for, stays on the service sites.
class SiteFilter final : public QWebEngineUrlRequestInterceptor {
public:
    explicit SiteFilter(QStringList sites)
        : m_sites(std::move(sites)) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        // Other schemes never leave the machine; where a page may go with them
        // is the navigation guard's matter.
        static const QStringList network{QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("ws"), QStringLiteral("wss"),
                                         QStringLiteral("ftp")};
        const QUrl url = info.requestUrl();
        if (network.contains(url.scheme()) && !hostIsOnSites(url.host(), m_sites))
            info.block(true);
    }

private:
    const QStringList m_sites;
};

Engine::Engine(const EngineOptions &options, const QString &storage)
    : m_filter(std::make_unique<SiteFilter>(options.reach.sites))
    , m_storage(storage)
    , m_profiles(std::make_unique<SessionProfiles>(
          [this](QWebEngineProfile &profile) { configure(profile); }, StorageAllowanceKiB))
    , m_renderers(std::make_unique<RendererLedger>(options.renderers))
    , m_retirement(std::make_unique<PageRetirement>(*m_renderers)) {}

Engine::~Engine() {
    // The pages are destroyed before their profiles, the profiles before the filter they use.
    m_retirement.reset();
    m_profiles.reset();
}

void Engine::prepare() {
    m_profiles->prepare();
}

std::unique_ptr<PageLoader> Engine::createLoader(QWidget *host, PageGuard &guard,
                                                 std::chrono::milliseconds timeLimit,
                                                 PageLoader::Callbacks callbacks) {
    return std::make_unique<PageLoader>(*m_profiles, *m_renderers, *m_retirement, host, guard,
                                        timeLimit, std::move(callbacks));
}

void Engine::configure(QWebEngineProfile &profile) {
    // Off the record: cookies, cache, history and web storage live in
    // memory and die with the profile. What the engine still puts on disk
    // for it goes to a folder of the session's own, outside the home and
    // the XDG folders, removed with it.
    profile.setPersistentStoragePath(QDir(m_storage).filePath(QString::number(m_profiles->made())));
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile.setSpellCheckEnabled(false);
    profile.setHttpAcceptLanguage(QString::fromLatin1(ServiceLanguages));
    profile.setUrlRequestInterceptor(m_filter.get());

    QWebEngineSettings *settings = profile.settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    // A failed load shows no page of the engine's own; the program says
    // what went wrong in the window's words.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Nothing here shows a page icon, so none is fetched.
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    // Every navigation, whatever its scheme, is put to the page's guard,
    // which alone decides what reaches the desktop.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
}

} // namespace lanque::engine

// The browser engine module: Qt WebEngine behind the program's EngineModule.

#include "platform/EngineModule.h"
#include "platform/ServiceLanguages.h"
#include "platform/engine/PageLoader.h"
#include "platform/engine/PageRetirement.h"
#include "platform/engine/RendererLedger.h"
#include "platform/engine/SessionProfiles.h"
#include "platform/gate/SiteGate.h"
#include "rules/SiteRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <cstdio>

// Exported by Qt GUI and normally set up before the application object exists.
// The engine reads it while starting; loaded later, it is given a context that
// is never made current, and draws in software.
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace lanque::engine {

namespace {

void prepareEngineStart(const QString &gate) {
    // The panes show a status image and small pages: software drawing does
    // that without bringing up OpenGL, which costs more time and memory than
    // the panes themselves.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qt_gl_global_share_context())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Software compositing, and both panes in one renderer process where the
    // engine's site isolation allows it (about 5 MiB less). Script runs
    // without the JIT (which also turns WebAssembly off): the engine is old
    // and its pages come over plain http, so it gets as little as possible
    // to work with.
    for (const QByteArray &flag :
         {QByteArrayLiteral("--disable-gpu"), QByteArrayLiteral("--renderer-process-limit=1"),
          // Comma-separated: V8 says nothing then of the two flags' overlap.
          // Its heap gets a ceiling no service page comes near.
          QByteArrayLiteral("--js-flags=--jitless,--no-expose-wasm,--max-old-space-size=256"),
          // Chromium's own log lines (only fatal ones are left) are not for the user either.
          QByteArrayLiteral("--log-level=3"),
          // Every connection through the gate, loopback ones too, and WebRTC
          // only over it: no datagram of a page leaves on its own. Over SOCKS 5
          // the engine sends the gate names, and resolves none itself: not for
          // a page, a WebRTC server or a prefetch. It still looks up the
          // gate's own address, which no rule may turn away.
          "--proxy-server=" + gate.toLatin1(), QByteArrayLiteral("--proxy-bypass-list=<-loopback>"),
          QByteArrayLiteral("\"--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1\""),
          QByteArrayLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp")}) {
        if (!flags.contains(flag))
            flags += ' ' + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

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

class Session final : public EngineSession {
public:
    explicit Session(const EngineOptions &options)
        : m_filter(options.reach.sites)
        , m_renderers(options.renderers) {}

    void prepare() override { m_profiles.prepare(); }

    std::unique_ptr<EngineLoader> createLoader(QWidget *host, NavigationGuard &guard,
                                               std::chrono::milliseconds timeLimit,
                                               Callbacks callbacks) override {
        return std::make_unique<PageLoader>(m_profiles, m_renderers, m_retirement, host, guard,
                                            timeLimit, std::move(callbacks));
    }

private:
    void configure(QWebEngineProfile &profile) {
        // Off the record: cookies, cache, history and web storage live in
        // memory and die with the profile. What the engine still puts on disk
        // for it goes to a folder of the session's own, outside the home and
        // the XDG folders, removed with it.
        profile.setPersistentStoragePath(m_storage.filePath(QString::number(m_profiles.made())));
        profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile.setSpellCheckEnabled(false);
        profile.setHttpAcceptLanguage(QString::fromLatin1(ServiceLanguages));
        profile.setUrlRequestInterceptor(&m_filter);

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

    SiteFilter m_filter; // before the profiles: they refer to it until they go
    QTemporaryDir m_storage{QDir::tempPath() + QStringLiteral("/lanque-engine-XXXXXX")};
    SessionProfiles m_profiles{[this](QWebEngineProfile &profile) { configure(profile); },
                               StorageAllowanceKiB};
    RendererLedger m_renderers;
    PageRetirement m_retirement{m_renderers}; // after the profiles: their pages go first
};

class EnginePlugin final : public QObject, public EngineModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "lanque.EngineModule/1")
    Q_INTERFACES(lanque::EngineModule)
public:
    std::unique_ptr<EngineSession> start(const EngineOptions &options) override {
        // The engine reads where its proxy is once, as it first starts, and
        // keeps it for the life of the process: so does the gate.
        static gate::SiteGate *const theGate = [&options] {
            auto *started =
                new gate::SiteGate(gate::GateReach(options.reach.sites, options.reach.ports),
                                   gate::GateLimits{}, QCoreApplication::instance());
            prepareEngineStart(started->address());
            return started;
        }();
        (void)theGate;
        return std::make_unique<Session>(options);
    }
};

} // namespace

} // namespace lanque::engine

#include "EnginePlugin.moc"

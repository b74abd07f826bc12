#include "platform/BrowserEngine.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace lanque {

BrowserEngine::BrowserEngine() = default;
BrowserEngine::~BrowserEngine() = default;

QWebEngineProfile &BrowserEngine::profile() {
    if (!m_profile) {
        // A profile without a storage name is off the record: cookies, cache,
        // history and web storage live in memory and die with the window.
        m_profile = std::make_unique<QWebEngineProfile>();
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_profile->setSpellCheckEnabled(false);

        QWebEngineSettings *settings = m_profile->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
        // Nothing here shows a page icon, so none is fetched.
        settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        settings->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
        settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        // Every navigation, whatever its scheme, is put to the page's own policy
        // (acceptNavigationRequest), which alone decides what reaches the desktop.
        settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    }
    return *m_profile;
}

} // namespace lanque

/*
 * Puts a page's navigations to its guard and turns down the other things it asks for. The refusals
 * are connected once, at construction, and don't consult the guard, so they still hold after the
 * page is retired.
 */
#include "engine/process/GuardedPage.h"

#include "rules/HandOffGrant.h"

#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <utility>

namespace lanque::engine {

namespace {

// The guard tells the window of a refused main-frame address unless its lead is PageAction. A
// refused link click therefore goes unreported, while a refused redirect is reported.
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

} // namespace

GuardedPage::GuardedPage(QWebEngineProfile &profile, PageGuard &guard, Accepted accepted,
                         QObject *parent)
    : QWebEnginePage(&profile, parent)
    , m_guard(&guard)
    , m_accepted(std::move(accepted)) {
    refuseWhatIsAsked(profile);
}

// Clearing the guard lets it be destroyed while the page lives on. The callback may be emptied
// too, because it is called only after the guard has been found set.
void GuardedPage::retire() {
    m_guard = nullptr;
    m_accepted = nullptr;
}

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    if (!m_guard)
        return false;
    // The guard gets the address in its encoded form, so a space in a path reaches it as %20.
    const bool accepted =
        m_guard->acceptInPane(QString::fromUtf8(url.toEncoded()), lead(type), isMainFrame);
    // Frames inside the page are judged by the guard too, but their addresses are not passed on.
    if (accepted && isMainFrame)
        m_accepted(url);
    return accepted;
}

// Each connection has the page as its context and ends with it, which matters most for the
// download signal, as that comes from a profile the page doesn't own.
void GuardedPage::refuseWhatIsAsked(QWebEngineProfile &profile) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    // Nothing is ever saved. The profile's downloads are everyone's: this
    // page cancels its own (one nobody accepts is cancelled anyway).
    connect(&profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                if (download->page() == this)
                    download->cancel();
            });
}

} // namespace lanque::engine

#pragma once

#include "engine/process/PageGuard.h"

#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace lanque::engine {

// An engine page and every answer it gets to what it asks: a navigation is
// put to the guard, whoever starts it; a window, a dialog, a file, a
// permission, full screen, a protocol handler, file system access, storage
// quota, a certificate exception or a download is refused, silently.
class GuardedPage final : public QWebEnginePage {
public:
    // Told of each main-frame address the guard lets the page go to.
    using Accepted = std::function<void(const QUrl &)>;

    GuardedPage(QWebEngineProfile &profile, PageGuard &guard, Accepted accepted, QObject *parent);

    // The page's click is over: from now on it goes nowhere, and nothing it
    // asks reaches anyone.
    void retire();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override {
        return {};
    }
    // A page's console is not the user's terminal.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}

private:
    void refuseWhatIsAsked(QWebEngineProfile &profile);

    PageGuard *m_guard;
    Accepted m_accepted;
};

} // namespace lanque::engine

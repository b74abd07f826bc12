#pragma once

#include "platform/BrowserPane.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineLoadingInfo;
class QWebEngineView;
class QWidget;

namespace lanque {

class BrowserEngine;
class ShellOpen;

// A browser pane on Qt WebEngine. With a host widget it shows what it loads
// inside the host; without one it is a loader that nobody sees. The engine is
// reached only by the first navigation that needs it: a blank pane is just the
// host's own white surface.
class WebEnginePane final : public BrowserPane {
    Q_OBJECT
public:
    WebEnginePane(BrowserEngine &engine, ShellOpen &desktop, QWidget *host);
    ~WebEnginePane() override;

    NavigationId Navigate(const QString &address) override;

    // The page once the engine is in use, else null.
    QWebEnginePage *page() const { return m_page; }

private:
    void ensurePage();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void reportLater(NavigationId id, const QString &reached, bool loaded);

    BrowserEngine &m_engine;
    ShellOpen &m_desktop;
    QPointer<QWidget> m_host;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    NavigationId m_lastId = 0;
    NavigationId m_inFlight = 0;
};

} // namespace lanque

#pragma once

#include "platform/EngineModule.h"

#include <QObject>
#include <QPointer>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace lanque::engine {

// One engine page, in a view filling the host or without a view, reporting
// each navigation once.
class PageLoader final : public QObject, public EngineLoader {
    Q_OBJECT
public:
    PageLoader(QWebEngineProfile &profile, QWidget *host, NavigationGuard &guard,
               Finished finished);
    ~PageLoader() override;

    void load(NavigationId id, const QString &address) override;

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);

    Finished m_finished;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    NavigationId m_latest = 0;
    NavigationId m_inFlight = 0;
};

} // namespace lanque::engine

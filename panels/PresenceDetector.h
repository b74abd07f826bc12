#pragma once

#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"

#include <QObject>

namespace lanque {

enum class PresenceAnswer { Offline, Online, Failed };

// What a presence query's navigation says. The service answers by sending the
// pane on to one of its status images: the offline image means offline (even
// when the image itself then fails), any other page that loaded from the image
// host means online. Anything else is no answer of the service.
PresenceAnswer judgePresence(const QString &reached, bool loaded, const QString &offlineImage,
                             const QString &imageHost);

// The one writer of the Wangwang status text and badges: it shows that a
// presence query is under way, then what the navigation of that query reached.
class PresenceDetector final : public QObject {
    Q_OBJECT
public:
    PresenceDetector(const WindowModel &window, QString offlineImageAddress, QString imageHost,
                     BrowserPane &hiddenPane, QObject *parent = nullptr);

    // A presence query is under way as navigation `query`; only its report is judged.
    void watch(NavigationId query);

private:
    void onNavigateComplete2(NavigationId id, const QString &reached, bool loaded);
    void show(PresenceAnswer answer);
    void show(bool onlineBadge, const QString &status);
    void showEngineStopped();

    const WindowModel &m_window;
    const QString m_offlineImageAddress;
    const QString m_imageHost;
    NavigationId m_query = 0; // navigations are numbered from 1
    bool m_engineStopped = false;
};

} // namespace lanque

#pragma once

#include "panels/WindowModel.h"
#include "platform/BrowserPane.h"

#include <QObject>

namespace lanque {

// Judges a Wangwang presence query by the address its navigation of the hidden
// pane reached, and shows the answer as a badge and a status text.
class PresenceDetector final : public QObject {
    Q_OBJECT
public:
    PresenceDetector(const WindowModel &window, QString offlineImageAddress,
                     BrowserPane &hiddenPane, QObject *parent = nullptr);

    // The navigation that answers the latest presence query; only it is judged.
    void watch(NavigationId query) { m_query = query; }

private:
    enum class Answer { Offline, Online, Failed };

    void onNavigateComplete2(NavigationId id, const QString &reached, bool loaded);
    void show(Answer answer);

    const WindowModel &m_window;
    const QString m_offlineImageAddress;
    NavigationId m_query = 0; // navigations are numbered from 1
};

} // namespace lanque

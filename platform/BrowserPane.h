#pragma once

#include <QObject>
#include <QString>

namespace lanque {

using NavigationId = quint64;

// An embedded browser pane as the window logic sees it.
class BrowserPane : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts loading `address` and returns at once. The returned id names this
    // navigation in NavigateComplete2.
    virtual NavigationId Navigate(const QString &address) = 0;

Q_SIGNALS:
    // A navigation of the pane ended. `reached` is the address it ended on after
    // redirects; `loaded` is false when it failed, or was cut short because the
    // pane was sent elsewhere before it completed.
    void NavigateComplete2(lanque::NavigationId id, const QString &reached, bool loaded);
};

} // namespace lanque

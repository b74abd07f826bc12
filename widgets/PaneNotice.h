#pragma once

#include <QLabel>

namespace lanque {

// A sentence in a pane's place: centred and wrapped over the whole pane, in
// the window's font, above whatever the pane showed.
class PaneNotice final : public QLabel {
    Q_OBJECT
public:
    explicit PaneNotice(QWidget *pane);

    void say(const QString &text);
};

} // namespace lanque

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace lanque {

// What a visible pane shows when it shows no page: a short text or a status
// picture, in place of the page and of each other. A pane nobody sees shows
// neither.
class PaneDisplay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Covers what the pane shows with a short text in the window's font,
    // until the pane's latest navigation has loaded.
    virtual void showNotice(const QString &text) = 0;

    // Shows `picture` (PNG, GIF, JPEG, ...) at the pane's top left in place of
    // its page and any notice, animated when it has frames, once it has been
    // decoded, away from the window's thread. When it is no picture the pane
    // shows (it does not decode, is too large, or takes too long), noPicture
    // says so instead. The next navigation, notice or picture takes its
    // place, and the place of one still decoding.
    virtual void showPicture(const QByteArray &picture) = 0;

Q_SIGNALS:
    // The picture the pane was last given to show is none it shows.
    void noPicture();
};

} // namespace lanque

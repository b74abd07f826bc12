#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace lanque {

class PaneNotice;
struct DecodedPicture;

// What a visible pane shows besides its page: a notice, a status picture, or
// a still of the page that was on show. One at a time, over the host; none
// when the page itself is on show. A pane nobody sees has no surface.
class PaneSurface final {
public:
    explicit PaneSurface(QWidget *host);

    bool exists() const { return m_host != nullptr; }
    // A still of what the host shows now, until something else takes its place.
    void showStill();
    // Covers the host with `text` in the window's font.
    void showNotice(const QString &text);
    // Shows the decoded picture at the host's top left, playing when it has frames.
    void showPicture(const DecodedPicture &picture);
    // Nothing over the host: its page is on show.
    void clear();

private:
    void setPicture(QLabel *picture);
    // Deletes the picture on show, if any, and gives back what its frames held.
    void dropPicture();

    QPointer<QWidget> m_host;
    QPointer<PaneNotice> m_notice;
    // A status picture, or a still of the page that was on show.
    QPointer<QLabel> m_picture;
};

} // namespace lanque

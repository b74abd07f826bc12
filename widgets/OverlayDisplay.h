#pragma once

#include "platform/PaneDisplay.h"
#include "widgets/BoundedPicture.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;

namespace lanque {

class PaneNotice;

// A pane's display, drawn over the pane's host: a notice, a status picture,
// or a still of the page that was on show. One at a time; none when the page
// itself is on show. A pane nobody sees has no host: it shows nothing, and
// every picture is none it shows.
class OverlayDisplay final : public PaneDisplay {
    Q_OBJECT
public:
    // `takingThePagesPlace` is called as a notice or a decoded picture is
    // about to cover the host: the pane's page ends then. A picture given
    // up after `pictureBudget` is none it shows.
    OverlayDisplay(QWidget *host, std::function<void()> takingThePagesPlace,
                   std::chrono::milliseconds pictureBudget = PictureDecodeBudget);
    ~OverlayDisplay() override;

    void showNotice(const QString &text) override;
    void showPicture(const QByteArray &picture) override;

    // What the pane itself asks of it:
    // a still of what the host shows now, until something else takes its place;
    void showStill();
    // nothing over the host, its page being on show;
    void clear();
    // a picture still being decoded is not to be shown: a navigation took its place.
    void forgetPicture();

private:
    void showDecoded(const DecodedPicture &picture);
    void setPicture(QLabel *picture);
    // Deletes the picture on show, if any, and gives back what its frames held.
    void dropPicture();

    QPointer<QWidget> m_host;
    const std::function<void()> m_takingThePagesPlace;
    QPointer<PaneNotice> m_notice;
    // A status picture, or a still of the page that was on show.
    QPointer<QLabel> m_picture;
    // The picture being decoded, counted so that a newer one, a navigation,
    // or the budget running out leaves an older one unshown.
    quint64 m_pictureAsked = 0;
    QTimer m_pictureBudget;
    QElapsedTimer m_pictureStarted;
};

} // namespace lanque

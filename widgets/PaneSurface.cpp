#include "widgets/PaneSurface.h"

#include "widgets/BoundedPicture.h"
#include "widgets/PaneNotice.h"
#include "widgets/PlayingPicture.h"

#include <QLabel>
#include <QThreadPool>
#include <malloc.h>

namespace lanque {

PaneSurface::PaneSurface(QWidget *host)
    : m_host(host) {}

void PaneSurface::showStill() {
    if (!m_host)
        return;
    auto *still = new QLabel(m_host);
    still->setPixmap(m_host->grab()); // taken while the page is still on show
    setPicture(still);
}

void PaneSurface::showNotice(const QString &text) {
    if (!m_host)
        return;
    dropPicture();
    if (!m_notice)
        m_notice = new PaneNotice(m_host);
    m_notice->say(text);
}

void PaneSurface::showPicture(const DecodedPicture &picture) {
    if (m_host)
        setPicture(new PlayingPicture(picture, m_host));
}

void PaneSurface::clear() {
    dropPicture();
    if (m_notice)
        m_notice->hide();
}

void PaneSurface::setPicture(QLabel *picture) {
    // On the frame like a page's picture: no background, top left.
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setAccessibleName(m_host->accessibleName());
    picture->setGeometry(m_host->rect());
    dropPicture();
    if (m_notice)
        m_notice->hide();
    m_picture = picture;
    picture->show();
}

void PaneSurface::dropPicture() {
    if (!m_picture)
        return;
    const bool statusPicture = qobject_cast<PlayingPicture *>(m_picture.data()) != nullptr;
    delete m_picture.data();
    if (!statusPicture)
        return;
    // The allocator keeps freed frames for itself unless told otherwise; the
    // telling takes a while, off the window's thread.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}

} // namespace lanque

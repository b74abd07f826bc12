#include "widgets/OverlayDisplay.h"

#include "widgets/PaneNotice.h"
#include "widgets/PlayingPicture.h"

#include <QLabel>
#include <QThreadPool>
#include <malloc.h>

namespace lanque {

OverlayDisplay::OverlayDisplay(QWidget *host, std::function<void()> takingThePagesPlace,
                               std::chrono::milliseconds pictureBudget)
    : m_host(host)
    , m_takingThePagesPlace(std::move(takingThePagesPlace)) {
    m_pictureBudget.setSingleShot(true);
    m_pictureBudget.setInterval(pictureBudget);
    connect(&m_pictureBudget, &QTimer::timeout, this, [this] {
        // Given up: whatever the decoder comes to later is not shown.
        ++m_pictureAsked;
        Q_EMIT noPicture();
    });
}

OverlayDisplay::~OverlayDisplay() = default;

void OverlayDisplay::forgetPicture() {
    ++m_pictureAsked;
    m_pictureBudget.stop();
}

void OverlayDisplay::showNotice(const QString &text) {
    if (!m_host)
        return;
    forgetPicture();
    m_takingThePagesPlace();
    dropPicture();
    if (!m_notice)
        m_notice = new PaneNotice(m_host);
    m_notice->say(text);
}

void OverlayDisplay::showPicture(const QByteArray &picture) {
    forgetPicture();
    if (!m_host) {
        // Never from inside the call: the caller may not be ready.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT noPicture(); }, Qt::QueuedConnection);
        return;
    }
    const quint64 asked = m_pictureAsked;
    m_pictureBudget.start();
    m_pictureStarted.start();
    decodeBoundedPictureApart(
        picture, this, [this, asked](const std::optional<DecodedPicture> &decoded) {
            if (asked != m_pictureAsked)
                return;
            m_pictureBudget.stop();
            // Past its budget, whether or not its timer has said so yet.
            const bool late = std::chrono::milliseconds(m_pictureStarted.elapsed()) >=
                              m_pictureBudget.intervalAsDuration();
            if (!decoded || late)
                return Q_EMIT noPicture();
            m_takingThePagesPlace();
            showDecoded(*decoded);
        });
}

void OverlayDisplay::showStill() {
    if (!m_host)
        return;
    auto *still = new QLabel(m_host);
    still->setPixmap(m_host->grab()); // taken while the page is still on show
    setPicture(still);
}

void OverlayDisplay::showDecoded(const DecodedPicture &picture) {
    if (m_host)
        setPicture(new PlayingPicture(picture, m_host));
}

void OverlayDisplay::clear() {
    dropPicture();
    if (m_notice)
        m_notice->hide();
}

void OverlayDisplay::setPicture(QLabel *picture) {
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

void OverlayDisplay::dropPicture() {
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

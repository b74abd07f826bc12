/*
 * Turns all frames into pixmaps up front, then steps through them by a single-shot timer that each
 * shown frame starts anew.
 */
#include "widgets/PlayingPicture.h"

namespace lanque {

PlayingPicture::PlayingPicture(const DecodedPicture &picture, QWidget *parent)
    : QLabel(parent)
    , m_delaysMs(picture.delaysMs)
    , m_loopsLeft(picture.loops) {
    for (const QImage &frame : picture.frames)
        m_frames.append(QPixmap::fromImage(frame));
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] {
        qsizetype next = m_shown + 1;
        if (next == m_frames.size()) {
            // With 2 loops left the frames run three times, then the last one stays; -1 is never
            // counted down and plays for ever.
            if (m_loopsLeft == 0)
                return;
            if (m_loopsLeft > 0)
                --m_loopsLeft;
            next = 0;
        }
        showFrame(next);
    });
    // Needs at least one frame, as index 0 is read unchecked.
    showFrame(0);
}

void PlayingPicture::showFrame(qsizetype index) {
    m_shown = index;
    setPixmap(m_frames.at(index));
    if (m_frames.size() > 1)
        m_next.start(m_delaysMs.at(index));
}

} // namespace lanque

#pragma once

#include "widgets/BoundedPicture.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>

namespace lanque {

// A decoded picture on a label, its frames shown in turn for as long as each
// asks: nothing is decoded while it plays.
class PlayingPicture final : public QLabel {
    Q_OBJECT
public:
    PlayingPicture(const DecodedPicture &picture, QWidget *parent);

private:
    void showFrame(qsizetype index);

    QList<QPixmap> m_frames;
    QList<int> m_delaysMs;
    int m_loopsLeft;
    QTimer m_next;
    qsizetype m_shown = 0;
};

} // namespace lanque

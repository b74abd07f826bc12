#pragma once

#include "engine/channel/EngineChannel.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <functional>

namespace lanque::engine {

// What a person does on a page on show, as the window saw it.
struct PageInput {
    channel::InputKind kind = channel::InputKind::Move;
    QPointF position;
    qint32 button = 0;
    qint32 buttons = 0;
    qint32 modifiers = 0;
    qint32 key = 0;
    QString text;
    QPoint angleDelta;
    bool autoRepeat = false;
};

// The pane of one page in this process: an offscreen window of the pane's
// size that the page's view fills. While the page is on show, each change of
// what it draws is sent as a frame, with the page's title; what a person does
// in the window's pane is given to the page here.
class FrameHost final : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<void(const QImage &frame, const QString &title)>;
    explicit FrameHost(QSize size, Send send);
    ~FrameHost() override;

    // The page on show is `view`, or none.
    void setShown(QWebEngineView *view);
    void give(const PageInput &input);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendFrame();
    QWidget *target() const;

    Send m_send;
    QPointer<QWebEngineView> m_view;
    QTimer m_frameDue;
    QImage m_lastFrame;
    QString m_lastTitle;
    bool m_grabbing = false;
};

} // namespace lanque::engine

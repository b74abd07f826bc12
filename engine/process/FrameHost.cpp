/*
 * Draws a page's view into a widget that never appears on a screen, and passes pictures of it to a
 * callback. A paint in the view or a change of title starts a short timer; when it fires, the
 * widget is grabbed and sent if the picture or title differs from the last one. Input goes the
 * other way, rebuilt as Qt events and sent straight to the widget inside the view that takes them.
 */
#include "engine/process/FrameHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWheelEvent>
#include <utility>

namespace lanque::engine {

namespace {
// Frames at most this often: a page that animates is seen moving, and costs
// the window little.
constexpr std::chrono::milliseconds FrameInterval(16);
} // namespace

FrameHost::FrameHost(QSize size, Send send)
    : m_send(std::move(send)) {
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(size);
    m_frameDue.setSingleShot(true);
    m_frameDue.setInterval(FrameInterval);
    connect(&m_frameDue, &QTimer::timeout, this, &FrameHost::sendFrame);
    // Every widget's painting passes here: the page's view is made of the
    // engine's own, which come and go.
    qApp->installEventFilter(this);
    // Shown so that Qt lays it out and paints it, though the attribute above keeps it off the
    // screen.
    show();
}

FrameHost::~FrameHost() {
    qApp->removeEventFilter(this);
}

void FrameHost::setShown(QWebEngineView *view) {
    // Without this, a view no longer on show would still start the timer when its title changes.
    if (m_view)
        m_view->disconnect(this);
    m_view = view;
    if (view)
        connect(view, &QWebEngineView::titleChanged, this, [this] { m_frameDue.start(); });
    // Forgetting the last frame makes the first one of the new view go out, even if it looks the
    // same.
    m_lastFrame = {};
    m_lastTitle.clear();
    if (view)
        m_frameDue.start();
    else
        m_frameDue.stop();
}

bool FrameHost::eventFilter(QObject *watched, QEvent *event) {
    // A running timer is not restarted, so steady painting can't put a frame off: paints at 0, 5
    // and 10 ms give one frame at about 16 ms. Paints caused by the grab itself are skipped, or
    // each frame would call for another.
    if (event->type() == QEvent::Paint && m_view && !m_grabbing && !m_frameDue.isActive()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_view || m_view->isAncestorOf(widget)))
            m_frameDue.start();
    }
    return QWidget::eventFilter(watched, event);
}

void FrameHost::sendFrame() {
    if (!m_view)
        return;
    m_grabbing = true;
    const QImage frame = grab().toImage();
    m_grabbing = false;
    const QString title = m_view->title();
    if (frame == m_lastFrame && title == m_lastTitle)
        return;
    m_lastFrame = frame;
    m_lastTitle = title;
    m_send(frame, title);
}

// Follows the focus proxies from the view to the last widget in the chain, which is the one that
// handles input. Null when no view is set or the view has been destroyed.
QWidget *FrameHost::target() const {
    QWidget *surface = m_view.data();
    while (surface && surface->focusProxy())
        surface = surface->focusProxy();
    return surface;
}

void FrameHost::give(const PageInput &input) {
    QWidget *surface = target();
    if (!surface)
        return;
    const auto button = Qt::MouseButton(input.button);
    const auto buttons = Qt::MouseButtons(input.buttons);
    const auto modifiers = Qt::KeyboardModifiers(input.modifiers);
    const QPointF local = input.position;
    const QPointF global = surface->mapToGlobal(local);
    using Kind = channel::InputKind;
    switch (input.kind) {
    case Kind::Press:
    case Kind::Release:
    case Kind::DoubleClick:
    case Kind::Move: {
        // Indexed by the kind's number, so Press, Release, DoubleClick and Move must keep the
        // values 0 to 3 in this order.
        static constexpr QEvent::Type types[] = {QEvent::MouseButtonPress,
                                                 QEvent::MouseButtonRelease,
                                                 QEvent::MouseButtonDblClick, QEvent::MouseMove};
        if (input.kind == Kind::Press) {
            activateWindow();
            surface->setFocus(Qt::MouseFocusReason);
        }
        QMouseEvent event(types[int(input.kind)], local, local, global, button, buttons, modifiers);
        QCoreApplication::sendEvent(surface, &event);
        break;
    }
    case Kind::Wheel: {
        // The pixel delta is left empty, so scrolling goes by the angle alone, where 120 is one
        // notch of a common mouse wheel.
        QWheelEvent event(local, global, QPoint(), input.angleDelta, buttons, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface, &event);
        break;
    }
    case Kind::KeyPress:
    case Kind::KeyRelease: {
        QKeyEvent event(input.kind == Kind::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease,
                        input.key, modifiers, input.text, input.autoRepeat);
        QCoreApplication::sendEvent(surface, &event);
        break;
    }
    }
}

} // namespace lanque::engine

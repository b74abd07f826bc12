/*
 * Shows a page of the engine process in the window: the view paints the last frame it was handed,
 * and the loader turns the pane's calls and the view's input into messages that carry its page
 * number. Answers come back through the loader, which passes them to its callbacks. A navigation
 * is under way from load until report empties that record, so an answer to one already reported is
 * dropped. Once the engine process is gone the engine pointer is null and nothing more is sent.
 */
#include "engine/host/RemotePage.h"

#include "engine/channel/EngineChannel.h"
#include "engine/host/EngineHost.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

namespace lanque {

using channel::InputKind;
using channel::Message;
using channel::payload;

RemotePageView::RemotePageView(QWidget *host, Forward forward, std::function<void(QSize)> resized)
    : QWidget(host)
    , m_forward(std::move(forward))
    , m_resized(std::move(resized))
    , m_paneName(host->accessibleName()) {
    setObjectName(QStringLiteral("lanque-page"));
    // The pane is part of the window: what lies beneath shows through until
    // the page draws, and where it draws nothing.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking Qt sends moves only while a button is held, and the page would never see
    // the pointer hover.
    setMouseTracking(true);
    setAccessibleName(m_paneName);
}

void RemotePageView::showFrame(const QImage &frame, const QString &title) {
    m_frame = frame;
    // A title of nothing but spaces counts as none, and the page keeps the name its host had when
    // the view was made.
    const QString name = title.trimmed().isEmpty() ? m_paneName : title;
    if (accessibleName() != name)
        setAccessibleName(name);
    update();
}

void RemotePageView::paintEvent(QPaintEvent *) {
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    // Drawn unscaled from the top left: after the view grows from 400 to 500 wide, a 400-wide
    // frame at pixel ratio 1 leaves the right 100 clear until a larger one comes.
    painter.drawImage(QPoint(0, 0), m_frame);
}

void RemotePageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_resized)
        m_resized(size());
}

void RemotePageView::mousePressEvent(QMouseEvent *event) {
    // Called without a check, unlike m_resized: an empty function would throw here.
    m_forward(*event);
}
void RemotePageView::mouseReleaseEvent(QMouseEvent *event) {
    m_forward(*event);
}
void RemotePageView::mouseDoubleClickEvent(QMouseEvent *event) {
    m_forward(*event);
}
void RemotePageView::mouseMoveEvent(QMouseEvent *event) {
    m_forward(*event);
}
void RemotePageView::wheelEvent(QWheelEvent *event) {
    m_forward(*event);
}
void RemotePageView::keyPressEvent(QKeyEvent *event) {
    // Tab and Backtab still walk the window's controls.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return QWidget::keyPressEvent(event);
    m_forward(*event);
}
void RemotePageView::keyReleaseEvent(QKeyEvent *event) {
    m_forward(*event);
}

RemoteLoader::RemoteLoader(EngineHost &engine, quint32 page, QWidget *host,
                           EngineSession::Callbacks callbacks)
    : m_engine(&engine)
    , m_page(page)
    , m_host(host)
    , m_callbacks(std::move(callbacks)) {}

RemoteLoader::~RemoteLoader() {
    // The view's callbacks hold this loader, so it must not outlive it. The host may have
    // destroyed its child first; the pointer is then null and the delete does nothing.
    delete m_view.data();
    if (m_engine)
        m_engine->closePage(m_page);
}

// Needs a navigation under way, which each caller checks. The record is emptied before the
// callback runs, so a stop from inside it finds nothing to report again.
void RemoteLoader::report(QString reached, Ended ended) {
    // `reached` is a copy: it may have been the address of the navigation ending here.
    const NavigationId id = std::exchange(m_underWay, std::nullopt)->id;
    m_callbacks.finished(id, reached, ended);
}

void RemoteLoader::load(NavigationId id, const QString &address, const QStringList &mayLeadTo) {
    // The engine reports the one it cuts short too: it is reported here, once.
    if (m_underWay)
        report(m_underWay->address, Ended::CutShort);
    // Recorded before the engine is asked, as report needs it when there is no engine. If 7
    // replaces 6, a late answer for 6 no longer matches and is dropped.
    m_underWay = UnderWay{id, address};
    if (m_engine)
        m_engine->send(Message::Load, payload(m_page, id, address, mayLeadTo));
    else
        report(address, Ended::Failed);
}

void RemoteLoader::stop(Ended how, const QString &reached) {
    if (!m_underWay)
        return;
    if (m_engine)
        m_engine->send(Message::Stop, payload(m_page, qint32(how), reached));
    // Reported at once, without waiting for the engine to confirm.
    report(reached.isEmpty() ? m_underWay->address : reached, how);
}

void RemoteLoader::setPageShown(bool shown) {
    if (!m_host)
        return;
    // Made on the first show and afterwards only hidden or shown, so its last frame is kept.
    if (shown && !m_view) {
        m_view = new RemotePageView(
            m_host, [this](QEvent &event) { forward(event); },
            [this](QSize size) {
                if (m_engine)
                    m_engine->send(Message::ResizePage, payload(m_page, size));
            });
        // A host keeps its layout when a page it held was given back.
        auto *layout = qobject_cast<QVBoxLayout *>(m_host->layout());
        if (!layout) {
            layout = new QVBoxLayout(m_host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_view);
    }
    if (m_view)
        m_view->setVisible(shown);
    if (m_engine)
        m_engine->send(Message::ShowPage, payload(m_page, shown));
}

// Every kind of input goes out with the same fields, those that don't apply left at zero or empty:
// a wheel turn of (0, 120) has button 0, key 0 and no text.
void RemoteLoader::forward(QEvent &event) {
    if (!m_engine)
        return;
    InputKind kind;
    QPointF position;
    qint32 button = 0, buttons = 0, modifiers = 0, key = 0;
    QString text;
    QPoint angleDelta;
    bool autoRepeat = false;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto &mouse = static_cast<const QMouseEvent &>(event);
        kind = event.type() == QEvent::MouseButtonPress     ? InputKind::Press
               : event.type() == QEvent::MouseButtonRelease ? InputKind::Release
               : event.type() == QEvent::MouseMove          ? InputKind::Move
                                                            : InputKind::DoubleClick;
        position = mouse.position();
        button = qint32(mouse.button());
        buttons = qint32(mouse.buttons().toInt());
        modifiers = qint32(mouse.modifiers().toInt());
        break;
    }
    case QEvent::Wheel: {
        const auto &wheel = static_cast<const QWheelEvent &>(event);
        kind = InputKind::Wheel;
        position = wheel.position();
        buttons = qint32(wheel.buttons().toInt());
        modifiers = qint32(wheel.modifiers().toInt());
        angleDelta = wheel.angleDelta();
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto &keyEvent = static_cast<const QKeyEvent &>(event);
        kind = event.type() == QEvent::KeyPress ? InputKind::KeyPress : InputKind::KeyRelease;
        key = keyEvent.key();
        modifiers = qint32(keyEvent.modifiers().toInt());
        text = keyEvent.text();
        autoRepeat = keyEvent.isAutoRepeat();
        break;
    }
    default:
        return;
    }
    // Accepted, so that Qt does not offer it to the host as well.
    event.accept();
    m_engine->send(Message::Input, payload(m_page, qint32(kind), position, button, buttons,
                                           modifiers, key, text, angleDelta, autoRepeat));
}

void RemoteLoader::finished(NavigationId id, const QString &reached, Ended ended) {
    if (m_underWay && m_underWay->id == id)
        report(reached, ended);
}

void RemoteLoader::arrived(NavigationId id) {
    if (m_underWay && m_underWay->id == id)
        m_callbacks.arrived(id);
}

void RemoteLoader::rendererLost(bool forGood) {
    if (m_underWay)
        report(m_underWay->address, forGood ? Ended::EngineStopped : Ended::Failed);
    // Told even with nothing under way, since a loaded page can lose its renderer too. The
    // finished callback above must therefore not destroy this loader; the pane's only queues its
    // reports.
    m_callbacks.lost(forGood);
}

void RemoteLoader::asked(const QString &address, Lead lead, bool mainFrame, bool mayHandOff) {
    // Not tied to a navigation under way: a page that has loaded may still lead to an application.
    m_callbacks.asked(address, lead, mainFrame, mayHandOff);
}

void RemoteLoader::frame(const QImage &image, const QString &title) {
    if (m_view)
        m_view->showFrame(image, title);
}

void RemoteLoader::processEnded(bool forGood) {
    // Cleared before the callbacks run, so that neither they nor the destructor reach for the
    // engine.
    m_engine = nullptr;
    rendererLost(forGood);
}

} // namespace lanque

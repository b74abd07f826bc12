#pragma once

#include "engine/channel/EngineSession.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace lanque {

class EngineHost;

// A page on show in a pane: the frames the engine process draws of it, with
// the pointer and the keys given to the page. It reaches the accessibility
// bus named for the page's title, as one filler without the page's document
// inside; Tab walks past it, a click gives it the keys.
class RemotePageView final : public QWidget {
    Q_OBJECT
public:
    using Forward = std::function<void(QEvent &event)>;
    RemotePageView(QWidget *host, Forward forward, std::function<void(QSize)> resized);

    // What the page looks like now, and its title.
    void showFrame(const QImage &frame, const QString &title);
    bool hasFrame() const { return !m_frame.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    Forward m_forward;
    std::function<void(QSize)> m_resized;
    QImage m_frame;
    const QString m_paneName;
};

// A page of the engine process, as the window's pane uses it: what is under
// way is known here, so that a navigation is reported once, whatever the
// engine says after, or whether it says anything.
class RemoteLoader final : public EngineLoader {
public:
    RemoteLoader(EngineHost &engine, quint32 page, QWidget *host,
                 EngineSession::Callbacks callbacks);
    ~RemoteLoader() override;

    void load(NavigationId id, const QString &address, const QStringList &mayLeadTo) override;
    void stop(Ended how, const QString &reached) override;
    void setPageShown(bool shown) override;

    // From the engine process.
    void finished(NavigationId id, const QString &reached, Ended ended);
    void arrived(NavigationId id);
    void rendererLost(bool forGood);
    void asked(const QString &address, Lead lead, bool mainFrame, bool mayHandOff);
    void frame(const QImage &frame, const QString &title);
    // The engine process is gone: what was under way will not come. What the
    // pane showed stays, as a still.
    void processEnded(bool forGood);

private:
    struct UnderWay {
        NavigationId id;
        QString address;
    };
    void report(QString reached, Ended ended);
    void forward(QEvent &event);

    EngineHost *m_engine; // null once its process is gone
    const quint32 m_page;
    QPointer<QWidget> m_host;
    EngineSession::Callbacks m_callbacks;
    std::optional<UnderWay> m_underWay;
    QPointer<RemotePageView> m_view;
};

} // namespace lanque

#pragma once

#include "engine/channel/EngineSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;

namespace lanque {

namespace channel {
class FrameChannel;
enum class Message : quint16;
} // namespace channel

class RemoteLoader;

// How the engine process is kept. Tests shorten them; the program keeps these.
struct EngineProcessLimits {
    // Started on intent and given no page: it ends this long after.
    std::chrono::milliseconds unused = std::chrono::seconds(60);
    // Its last page given back (each pane gives its page back once idle for a
    // minute): it ends this long after, unless a click comes first.
    std::chrono::milliseconds afterLastPage = std::chrono::seconds(2);
    // It answers the window within this, or it is taken to be stuck and ended.
    std::chrono::milliseconds answer = std::chrono::seconds(10);
    // Asked to end, it has this long before it is killed.
    std::chrono::milliseconds quit = std::chrono::seconds(3);
    // Processes in a row that end before they are ready: then the engine has
    // stopped for good.
    int failedStarts = 3;
};

// The browser engine as the window sees it: a process of its own, started
// when a pane is about to need it and ended once the panes are idle; a new
// one for the next click after it ended, or after it died. The window's
// process never loads the engine, and never changes its own environment.
class EngineHost final : public QObject, public EngineSession {
    Q_OBJECT
public:
    EngineHost(QString programPath, ServiceReach reach, RendererLimits renderers = {},
               EngineProcessLimits limits = {});
    ~EngineHost() override;

    // Null once the engine has stopped for good; else the engine, started
    // now if it was not running.
    EngineSession *session();
    // Starts the engine process from the event loop, if none runs, and has
    // it get its first profile ready; returns at once.
    void prepare() override;
    std::unique_ptr<EngineLoader> createLoader(QWidget *host, std::chrono::milliseconds timeLimit,
                                               Callbacks callbacks) override;

    bool isStarted() const;
    // The engine process now, or 0.
    qint64 processId() const;
    // The engine can render nothing any more; said once on standard error.
    void markStopped();
    // Stopped, or it could not be found: no page will render.
    bool hasStopped() const { return m_stopped; }

    // Where this build's engine program lies, relative to the running executable.
    static QString installedProgramPath();

private:
    friend class RemoteLoader;

    bool start();
    void send(channel::Message message, const QByteArray &payload = {});
    void onMessage(channel::Message message, const QByteArray &payload);
    void onProcessEnded();
    // Tells the engine process to end, and lets it go: a click from now on starts a new one.
    void end();
    void closePage(quint32 page);
    void keepOrEnd();

    const QString m_program;
    const EngineOptions m_options;
    const EngineProcessLimits m_limits;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<channel::FrameChannel> m_channel;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::map<quint32, RemoteLoader *> m_pages; // of the running process
    quint32 m_lastPage = 0;
    struct Leaving;
    std::vector<std::unique_ptr<Leaving>> m_leaving;
    bool m_ready = false;
    bool m_hadPages = false;
    int m_failedStarts = 0;
    bool m_stopped = false;
    QTimer m_idle;
    QTimer m_ping;
    QElapsedTimer m_heard;
};

} // namespace lanque

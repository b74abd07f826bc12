/*
 * Runs the browser engine as a process of its own and stands between it and the loaders of the
 * pages. start() makes the channel, the gate's socket and the storage folder and launches the
 * process; createLoader numbers each page, and onMessage uses that number to find the loader a
 * message is for. Pings check that the process still answers, and an idle timer ends it when no
 * page is left. A process told to quit moves to m_leaving; one that ends unasked is cleared away
 * by onProcessEnded, which tells the remaining loaders.
 */
#include "engine/host/EngineHost.h"

#include "engine/channel/EngineChannel.h"
#include "engine/host/EngineEnvironment.h"
#include "engine/host/RemotePage.h"
#include "gate/ListenBacklog.h"
#include "terminal/TerminalLines.h"

#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace lanque {

using channel::FrameChannel;
using channel::Message;
using channel::payload;
using channel::Reader;

EngineHost::EngineHost(QString programPath, ServiceReach reach, RendererLimits renderers,
                       EngineProcessLimits limits)
    : m_program(std::move(programPath))
    , m_options{std::move(reach), renderers}
    , m_limits(limits) {
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &EngineHost::end);
    // Often enough that a stuck process is found within its answer limit.
    m_ping.setInterval(
        std::max<std::chrono::milliseconds>(m_limits.answer / 4, std::chrono::milliseconds(10)));
    // Any message counts as an answer, as onMessage restarts m_heard for each. With a limit of
    // 2000 ms, say, a ping goes out every 500 ms and the first tick past 2000 ms of silence kills
    // the process, which leads to onProcessEnded.
    connect(&m_ping, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        if (std::chrono::milliseconds(m_heard.elapsed()) > m_limits.answer)
            return m_process->kill();
        send(Message::Ping);
    });
}

// An engine process told to end, until it has: killed once its time is over,
// reaped, its folder removed. The next click need not wait for it.
struct EngineHost::Leaving {
    std::unique_ptr<QProcess> process;
    std::unique_ptr<FrameChannel> channel;
    std::unique_ptr<QTemporaryDir> storage;
    QTimer kill;
};

EngineHost::~EngineHost() {
    // The map is emptied first: end() does nothing while it holds pages, and a closePage() called
    // in return finds nothing to erase.
    for (auto &[page, loader] : std::exchange(m_pages, {}))
        loader->processEnded(false);
    end();
    // The window is going: each is waited for, then killed.
    for (const std::unique_ptr<Leaving> &leaving : m_leaving) {
        // Otherwise the handler connected in end() would erase from m_leaving while this loop
        // walks it.
        leaving->process->disconnect(this);
        if (!leaving->process->waitForFinished(int(m_limits.quit.count()))) {
            leaving->process->kill();
            leaving->process->waitForFinished(-1);
        }
    }
}

QString EngineHost::installedProgramPath() {
    return built_in::besideTheProgram(built_in::EngineProgramFromExecutable);
}

void EngineHost::markStopped() {
    terminal::sayOnce(m_stopped, terminal::EngineStopped);
}

bool EngineHost::isStarted() const {
    return m_process != nullptr;
}

qint64 EngineHost::processId() const {
    return m_process ? m_process->processId() : 0;
}

EngineSession *EngineHost::session() {
    if (m_stopped)
        return nullptr;
    if (!m_process && !start())
        return nullptr;
    return this;
}

void EngineHost::prepare() {
    // From the event loop: the intent that asks is not held up by the start.
    QTimer::singleShot(0, this, [this] {
        // Asked again here, as a click may have started the engine before this turn came.
        if (!m_stopped && !m_process)
            start();
        keepOrEnd();
    });
}

namespace {

// The gate's socket, bound and listening here so that its port can be in the
// engine's environment from the start; the engine process serves it. -1 when
// it cannot be made.
int listenOnLoopback() {
    const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one, which portOf reads back.
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<sockaddr *>(&loopback), sizeof loopback) != 0 ||
        ::listen(listening, gate::ListenBacklog) != 0) {
        if (listening >= 0)
            ::close(listening);
        return -1;
    }
    return listening;
}

quint16 portOf(int listening) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listening, reinterpret_cast<sockaddr *>(&bound), &length);
    return ntohs(bound.sin_port);
}

} // namespace

// A missing program sets m_stopped, and session() gives null from then on; a failure to make the
// sockets does not, so the next call tries again.
bool EngineHost::start() {
    const QProcessEnvironment window = QProcessEnvironment::systemEnvironment();
    // Without its helper the engine would abort; one line says why instead.
    const QString helper = engineHelperIn(window);
    if (!QFileInfo(helper).isExecutable()) {
        terminal::say(window.contains(QStringLiteral("QTWEBENGINEPROCESS_PATH"))
                          ? terminal::namedHelperMissing(helper)
                          : terminal::helperMissing(helper));
        m_stopped = true;
        return false;
    }
    if (!QFileInfo(m_program).isExecutable()) {
        terminal::say(terminal::engineMissing(m_program));
        m_stopped = true;
        return false;
    }
    // Both ends are close-on-exec, so that other programs started meanwhile do not inherit them;
    // the child modifier below lifts it for the engine's end.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const int engineEnd = ends[1];
    const int gate = listenOnLoopback();
    if (gate < 0) {
        ::close(ends[0]);
        ::close(engineEnd);
        return false;
    }
    m_storage =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lanque-engine-XXXXXX"));
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments({QStringLiteral("--channel=%1").arg(engineEnd),
                             QStringLiteral("--gate=%1").arg(gate),
                             QStringLiteral("--storage=%1").arg(m_storage->path())});
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString quietHelper =
        QFileInfo(m_program).dir().absoluteFilePath(QStringLiteral("lanque-engine-helper"));
    m_process->setProcessEnvironment(
        engineEnvironment(window, portOf(gate), quietHelper, ::geteuid() == 0,
                          qGuiApp ? qGuiApp->devicePixelRatio() : 1.0));
    // Runs in the child between fork and exec, where only async-signal-safe calls may be made.
    m_process->setChildProcessModifier([engineEnd, gate] {
        // Its end of the pair and the gate stay open across exec; it ends with the window.
        ::fcntl(engineEnd, F_SETFD, 0);
        ::fcntl(gate, F_SETFD, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    connect(m_process.get(), &QProcess::finished, this, &EngineHost::onProcessEnded);
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess emits no finished() for a program that never started; a crash is left to
        // finished().
        if (error == QProcess::FailedToStart)
            onProcessEnded();
    });
    m_channel = std::make_unique<FrameChannel>(ends[0]);
    connect(m_channel.get(), &FrameChannel::received, this, &EngineHost::onMessage);
    // A channel that broke is a process that can no longer be told anything.
    connect(m_channel.get(), &FrameChannel::closed, this, [this] {
        if (m_process)
            m_process->kill();
    });
    m_ready = false;
    m_hadPages = false;
    // Silence is counted from here, so the start itself has to fit within the answer limit.
    m_heard.start();
    // Sent before the process exists: the frames wait in the socket pair, Start first, as the
    // engine reads that one before its event loop runs.
    m_channel->send(Message::Start, channel::startPayload(m_options));
    m_channel->send(Message::Prepare);
    // The child then holds its own copies and this side's are closed: an engine end left open here
    // would keep the channel from seeing the process end.
    m_process->start();
    ::close(engineEnd);
    ::close(gate);
    m_ping.start();
    return true;
}

void EngineHost::send(Message message, const QByteArray &bytes) {
    if (m_channel)
        m_channel->send(message, bytes);
}

std::unique_ptr<EngineLoader>
EngineHost::createLoader(QWidget *host, std::chrono::milliseconds timeLimit, Callbacks callbacks) {
    // A new number for each page, so that a late message for a closed one finds no other loader.
    const quint32 page = ++m_lastPage;
    auto loader = std::make_unique<RemoteLoader>(*this, page, host, std::move(callbacks));
    // The process may have ended since session() was asked; the caller still gets a loader, told
    // at once.
    if (!m_process) {
        loader->processEnded(false);
        return loader;
    }
    // Not owned: closePage must take the pointer out before the caller destroys the loader.
    m_pages.emplace(page, loader.get());
    m_hadPages = true;
    m_idle.stop();
    send(Message::OpenPage,
         payload(page, host != nullptr, host ? host->size() : QSize(), qint64(timeLimit.count())));
    return loader;
}

void EngineHost::closePage(quint32 page) {
    // Nothing to erase means the page was closed before or its process is gone.
    if (m_pages.erase(page) == 0)
        return;
    send(Message::ClosePage, payload(page));
    keepOrEnd();
}

// Each call with no page left starts the countdown to end() anew, with a limit of its own for a
// process that never had a page.
void EngineHost::keepOrEnd() {
    if (!m_process || !m_pages.empty())
        return;
    m_idle.start(m_hadPages ? m_limits.afterLastPage : m_limits.unused);
}

void EngineHost::end() {
    if (!m_process || !m_pages.empty())
        return;
    send(Message::Quit);
    m_ping.stop();
    m_idle.stop();
    auto leaving = std::make_unique<Leaving>();
    leaving->process = std::move(m_process);
    leaving->channel = std::move(m_channel);
    leaving->storage = std::move(m_storage);
    // Its end must not reach onProcessEnded, which would clear away the process started after it.
    leaving->process->disconnect(this);
    leaving->channel->disconnect(this);
    // Stays valid when m_leaving moves its entries, as they are held by pointer.
    Leaving *const gone = leaving.get();
    const auto reaped = [this, gone] {
        gone->process->disconnect(this);
        // Deleted from the event loop: this runs inside one of its signals.
        gone->process.release()->deleteLater();
        std::erase_if(m_leaving, [gone](const auto &each) { return each.get() == gone; });
    };
    connect(gone->process.get(), &QProcess::finished, this, reaped);
    gone->kill.setSingleShot(true);
    connect(&gone->kill, &QTimer::timeout, this, [gone] { gone->process->kill(); });
    gone->kill.start(m_limits.quit);
    m_leaving.push_back(std::move(leaving));
}

void EngineHost::onMessage(Message message, const QByteArray &bytes) {
    m_heard.start();
    Reader in(bytes);
    if (message == Message::Ready) {
        m_ready = true;
        // Only failed starts in a row count towards giving up.
        m_failedStarts = 0;
        return;
    }
    quint32 page = 0;
    in >> page;
    const auto found = m_pages.find(page);
    if (!in.ok() || found == m_pages.end())
        return;
    RemoteLoader &loader = *found->second;
    switch (message) {
    case Message::Finished: {
        NavigationId id = 0;
        QString reached;
        qint32 ended = 0;
        in >> id >> reached >> ended;
        if (in.ok() && ended >= 0 && ended <= qint32(Ended::EngineStopped))
            loader.finished(id, reached, Ended(ended));
        return;
    }
    case Message::Arrived: {
        NavigationId id = 0;
        in >> id;
        if (in.ok())
            loader.arrived(id);
        return;
    }
    case Message::RendererLost: {
        bool forGood = false;
        in >> forGood;
        if (in.ok())
            loader.rendererLost(forGood);
        return;
    }
    case Message::Asked: {
        QString address;
        qint32 lead = 0;
        bool mainFrame = false, mayHandOff = false;
        in >> address >> lead >> mainFrame >> mayHandOff;
        if (in.ok() && lead >= 0 && lead <= qint32(Lead::PageAction))
            loader.asked(address, Lead(lead), mainFrame, mayHandOff);
        return;
    }
    case Message::Frame: {
        qint32 width = 0, height = 0;
        qreal scale = 1;
        QByteArray pixels;
        QString title;
        in >> width >> height >> scale >> pixels >> title;
        // A frame of 200 by 100 must bring exactly 80000 bytes, as QImage reads that many on
        // trust; the product is taken in qsizetype so that it does not overflow 32 bits.
        if (!in.ok() || width <= 0 || height <= 0 || scale <= 0 ||
            pixels.size() != qsizetype(width) * height * 4)
            return;
        QImage frame(reinterpret_cast<const uchar *>(pixels.constData()), width, height, width * 4,
                     QImage::Format_ARGB32_Premultiplied);
        // `frame` only points into `pixels`, which ends with this case; the copy has memory of its
        // own.
        QImage copy = frame.copy();
        copy.setDevicePixelRatio(scale);
        loader.frame(copy, title);
        return;
    }
    // Pong has no case: restarting m_heard above is all it is for.
    default:
        return;
    }
}

void EngineHost::onProcessEnded() {
    // Already cleared away by an earlier signal of the same process.
    if (!m_process)
        return;
    const bool failedStart = !m_ready;
    m_ping.stop();
    m_idle.stop();
    m_channel.reset();
    m_process->disconnect(this);
    // Deleted from the event loop: this may run inside one of its signals.
    m_process.release()->deleteLater();
    m_storage.reset();
    // A process that dies after Ready is not counted. With a limit of 3, say, the third failed
    // start in a row stops the engine for good.
    if (failedStart && ++m_failedStarts >= m_limits.failedStarts)
        markStopped();
    const bool forGood = m_stopped;
    // m_process is null and the map empty by now, so a loader that asks for a session in return
    // gets a new process.
    for (auto &[page, loader] : std::exchange(m_pages, {}))
        loader->processEnded(forGood);
}

} // namespace lanque

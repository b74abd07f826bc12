// The engine process: the window starts it on intent, with one end of a
// socket pair and the gate's listening socket, in an environment that holds
// the engine's switches, and it serves both panes' pages until the window
// says to end, or goes away. It renders offscreen: it has no connection to
// the display.

#include "engine/channel/EngineChannel.h"
#include "engine/channel/EngineSession.h"
#include "engine/process/EngineServer.h"
#include "gate/SiteGate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace lanque;

// How long the window has to say what the engine may reach.
constexpr std::chrono::milliseconds StartLimit(10000);

// The engine announces itself as it starts: that the sandbox is off, its
// graphics settings. None of it is for the user; the toolkit's critical and
// fatal messages still reach the terminal, and with QT_LOGGING_RULES all do.
void quietEngineMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    static const bool everything = qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    static const QStringList chatter{
        QStringLiteral("Sandboxing disabled by user"),
        QStringLiteral("No suitable graphics backend found"),
        QStringLiteral("Scenegraph already initialized"),
    };
    for (const QString &start : chatter) {
        if (message.startsWith(start))
            return;
    }
    if (!everything && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message.trimmed()));
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

int endingSignal[2] = {-1, -1};

void onEndingSignal(int) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(endingSignal[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[]) {
    int socket = -1;
    int listening = -1;
    QString storage;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--channel="))
            socket = argument.mid(10).toInt();
        else if (argument.startsWith("--gate="))
            listening = argument.mid(7).toInt();
        else if (argument.startsWith("--storage="))
            storage = QFile::decodeName(argument.mid(10));
    }
    if (socket < 0 || listening < 0 || storage.isEmpty()) {
        std::fputs("lanque-engine: the window starts this program, with --channel, --gate and "
                   "--storage\n",
                   stderr);
        return 2;
    }
    ::fcntl(listening, F_SETFD, FD_CLOEXEC);
    const auto start = channel::FrameChannel::readOne(socket, StartLimit);
    const auto options = start && start->message == channel::Message::Start
                             ? channel::readStart(start->payload)
                             : std::nullopt;
    if (!options)
        return 2;
    if (::pipe2(endingSignal, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction ending {};
        ending.sa_handler = onEndingSignal;
        ::sigaction(SIGTERM, &ending, nullptr);
        ::sigaction(SIGHUP, &ending, nullptr);
        ::sigaction(SIGINT, &ending, nullptr);
    }

    qInstallMessageHandler(quietEngineMessages);
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The panes show a status image and small pages: software drawing does
    // that without bringing up OpenGL.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int status = 0;
    {
        QApplication application(argc, argv);
        // Its panes come and go with the window's clicks; the window says when to end.
        QApplication::setQuitOnLastWindowClosed(false);
        gate::SiteGate siteGate(gate::GateReach(options->reach.sites, options->reach.ports),
                                gate::GateLimits{}, listening);
        channel::FrameChannel link(socket);
        QObject::connect(&link, &channel::FrameChannel::closed, &application,
                         &QCoreApplication::quit);
        QSocketNotifier ended(endingSignal[0], QSocketNotifier::Read);
        QObject::connect(&ended, &QSocketNotifier::activated, &application,
                         &QCoreApplication::quit);
        {
            engine::EngineServer server(link, *options, storage);
            status = application.exec();
        }
    }
    QDir(storage).removeRecursively();
    return status;
}

#include "desktop/GioLauncher.h"
#include "terminal/TerminalLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lanque {

namespace {

// The environment as the program found it, read before main() runs and
// before anything is set for the engine.
std::vector<std::string> readEnvironment() {
    std::vector<std::string> variables;
    for (char **variable = environ; variable && *variable; ++variable)
        variables.emplace_back(*variable);
    return variables;
}
const std::vector<std::string> StartEnvironment = readEnvironment();

std::string nameOf(const std::string &variable) {
    return variable.substr(0, variable.find('='));
}

const std::vector<std::string> &startNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const std::string &variable : StartEnvironment)
            found.push_back(nameOf(variable));
        return found;
    }();
    return names;
}

// Whether `program` is a script whose interpreter cannot be run. GIO starts
// applications through a helper of its own, so a program that fails to start
// would go unnoticed: the helper itself started.
bool interpreterMissing(const QString &program) {
    const QString path = QStandardPaths::findExecutable(program);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(256);
    if (!head.startsWith("#!"))
        return false;
    const QByteArray line = head.mid(2, head.indexOf('\n') - 2).trimmed();
    const QByteArray interpreter = line.split(' ').first();
    return !QFileInfo(QFile::decodeName(interpreter)).isExecutable();
}

} // namespace

void keepGioFromStartingABus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QFile::decodeName(runtime + "/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

namespace {

// Every descriptor of the program's is closed in the application: it
// inherits none, even one a library opened without saying so.
void closeAllOnExec() {
    DIR *descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return;
    const int own = dirfd(descriptors);
    while (const dirent *entry = readdir(descriptors)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > STDERR_FILENO && fd != own) {
            const int flags = fcntl(fd, F_GETFD);
            if (flags >= 0 && !(flags & FD_CLOEXEC))
                fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    }
    closedir(descriptors);
}

// The first word of a desktop entry's Exec line, as a program to be found.
QString programOf(const QString &exec) {
    QString program = exec.trimmed().section(u' ', 0, 0);
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    return program;
}

// The [Desktop Entry] group's keys of `path`, as written (no locale, no escapes).
QHash<QString, QString> desktopEntry(const QString &path) {
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntry = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]";
        else if (inEntry && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    }
    return keys;
}

// The name of an application the desktop has registered for `scheme` whose
// program cannot be started (missing, or not executable), which GIO passes
// over as though nothing were registered; empty when there is none.
QString unusableApplicationFor(const QString &scheme) {
    const QString type = QStringLiteral("x-scheme-handler/") + scheme;
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        const QDir applications(folder);
        for (const QString &file :
             applications.entryList({QStringLiteral("*.desktop")}, QDir::Files)) {
            const QHash<QString, QString> entry = desktopEntry(applications.filePath(file));
            if (entry.value(QStringLiteral("Hidden")) == u"true" ||
                !entry.value(QStringLiteral("MimeType")).split(u';').contains(type))
                continue;
            const QString program = programOf(entry.value(QStringLiteral("Exec")));
            // An absolute path is found as itself, when it is executable.
            if (!program.isEmpty() && QStandardPaths::findExecutable(program).isEmpty())
                return entry.value(QStringLiteral("Name"), file);
        }
    }
    return {};
}

// Whether a wait status says the program failed: an exit status other than
// 0, or a signal.
bool endedInFailure(int status) {
    return (WIFEXITED(status) && WEXITSTATUS(status) != 0) || WIFSIGNALED(status);
}

// Reaps an application that was started, whenever it ends, and tells
// `laterFailure` of one that ends with a failure within the limit, from the
// event loop. Deletes itself once it has reaped it.
class ChildWatch final : public QObject {
public:
    ChildWatch(pid_t pid, std::chrono::milliseconds limit, LaterFailure laterFailure,
               QString application)
        : QObject(QCoreApplication::instance())
        , m_pid(pid)
        , m_limit(limit)
        , m_laterFailure(std::move(laterFailure))
        , m_application(std::move(application)) {
        m_started.start();
        const int descriptor = int(syscall(SYS_pidfd_open, pid, 0));
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            auto *ended = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(ended, &QSocketNotifier::activated, this, &ChildWatch::reap);
            return;
        }
        // A kernel without process descriptors: it is asked now and then.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            poll->setInterval(m_started.hasExpired(m_limit.count()) ? 1000 : 20);
            reap();
        });
        poll->start(20);
    }
    ~ChildWatch() override {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

private:
    void reap() {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid)
            return;
        if (endedInFailure(status) && !m_started.hasExpired(m_limit.count()) && m_laterFailure)
            m_laterFailure(HandOff(HandOff::Outcome::QuitAtOnce, m_application));
        deleteLater();
    }

    const pid_t m_pid;
    const std::chrono::milliseconds m_limit;
    const LaterFailure m_laterFailure;
    const QString m_application;
    QElapsedTimer m_started;
    int m_descriptor = -1;
};

} // namespace

struct GioLauncher::Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme;
    decltype(&g_desktop_app_info_get_type) desktopAppInfoType;
    decltype(&g_type_check_instance_is_a) isA;
    decltype(&g_desktop_app_info_launch_uris_as_manager) launchAsManager;
    decltype(&g_app_info_get_display_name) displayName;
    decltype(&g_app_info_get_executable) executable;
    decltype(&g_app_launch_context_new) newContext;
    decltype(&g_app_launch_context_setenv) setenv;
    decltype(&g_app_launch_context_unsetenv) unsetenv;
    decltype(&g_object_unref) unref;
    decltype(&g_error_free) freeError;
};

struct GioLauncher::Loaded {
    QLibrary library{QStringLiteral("gio-2.0"), 0};
    Gio gio{};
};

GioLauncher::GioLauncher(std::chrono::milliseconds quitAtOnceLimit)
    : m_quitAtOnceLimit(quitAtOnceLimit) {}

// GIO stays loaded when it goes: its types cannot be unregistered.
GioLauncher::~GioLauncher() = default;

const GioLauncher::Gio *GioLauncher::gio() {
    if (m_loaded)
        return &m_loaded->gio;
    if (m_unavailable)
        return nullptr;
    auto loaded = std::make_unique<Loaded>();
    loaded->library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto resolve = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            loaded->library.resolve(name));
        return function != nullptr;
    };
    Gio &gio = loaded->gio;
    if (!loaded->library.load() ||
        !resolve(gio.defaultForScheme, "g_app_info_get_default_for_uri_scheme") ||
        !resolve(gio.desktopAppInfoType, "g_desktop_app_info_get_type") ||
        !resolve(gio.isA, "g_type_check_instance_is_a") ||
        !resolve(gio.launchAsManager, "g_desktop_app_info_launch_uris_as_manager") ||
        !resolve(gio.displayName, "g_app_info_get_display_name") ||
        !resolve(gio.executable, "g_app_info_get_executable") ||
        !resolve(gio.newContext, "g_app_launch_context_new") ||
        !resolve(gio.setenv, "g_app_launch_context_setenv") ||
        !resolve(gio.unsetenv, "g_app_launch_context_unsetenv") ||
        !resolve(gio.unref, "g_object_unref") || !resolve(gio.freeError, "g_error_free")) {
        terminal::say(terminal::gioMissing(loaded->library.errorString()));
        m_unavailable = true;
        return nullptr;
    }
    m_loaded = std::move(loaded);
    return &m_loaded->gio;
}

HandOff GioLauncher::launch(const QString &scheme, const QString &address,
                            LaterFailure laterFailure) {
    const Gio *gio = this->gio();
    if (!gio)
        return HandOff(HandOff::Outcome::LaunchFailed);
    GAppInfo *application = gio->defaultForScheme(scheme.toUtf8().constData());
    if (!application) {
        // Registered, and not to be started: the person is not told to install what they have.
        if (const QString unusable = unusableApplicationFor(scheme); !unusable.isEmpty())
            return HandOff(HandOff::Outcome::LaunchFailed, unusable);
        return HandOff(HandOff::Outcome::NoApplication);
    }
    if (!gio->isA(reinterpret_cast<GTypeInstance *>(application), gio->desktopAppInfoType())) {
        gio->unref(application);
        return HandOff(HandOff::Outcome::NoApplication);
    }
    const QString name = QString::fromUtf8(gio->displayName(application));
    if (interpreterMissing(QFile::decodeName(gio->executable(application)))) {
        terminal::say(terminal::interpreterMissing(name));
        gio->unref(application);
        return HandOff(HandOff::Outcome::LaunchFailed, name);
    }

    GAppLaunchContext *context = gio->newContext();
    // What the program set for itself stays with it; what it changed goes
    // back to what it was.
    const std::vector<std::string> &started = startNames();
    for (char **variable = environ; variable && *variable; ++variable) {
        const std::string current = nameOf(*variable);
        if (std::find(started.begin(), started.end(), current) == started.end())
            gio->unsetenv(context, current.c_str());
    }
    for (const std::string &variable : StartEnvironment) {
        const std::size_t equals = variable.find('=');
        if (equals != std::string::npos)
            gio->setenv(context, variable.substr(0, equals).c_str(), variable.c_str() + equals + 1);
    }

    // The exact text: the application receives what the click built.
    QByteArray uri = address.toUtf8();
    GList uris{.data = uri.data(), .next = nullptr, .prev = nullptr};
    GError *error = nullptr;
    // Reaped here rather than through a second child, and with the
    // descriptors left as they are (each closes itself on exec), GLib spawns
    // it with posix_spawn: the program, engine and all, is not copied first.
    closeAllOnExec();
    // Watched here: one that gives up at once is told, and each is reaped.
    struct Spawn {
        std::chrono::milliseconds limit;
        LaterFailure laterFailure;
        QString application;
    } spawn{m_quitAtOnceLimit, std::move(laterFailure), name};
    const auto spawned = [](GDesktopAppInfo *, GPid pid, gpointer data) {
        const Spawn &watch = *static_cast<const Spawn *>(data);
        new ChildWatch(pid, watch.limit, watch.laterFailure, watch.application);
    };
    const bool launched =
        gio->launchAsManager(reinterpret_cast<GDesktopAppInfo *>(application), &uris, context,
                             GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_LEAVE_DESCRIPTORS_OPEN),
                             nullptr, nullptr, spawned, &spawn, &error);
    gio->unref(context);
    gio->unref(application);
    if (launched)
        return HandOff(HandOff::Outcome::Opened, name);
    terminal::say(terminal::notStarted(name, error ? QString::fromUtf8(error->message)
                                                   : QStringLiteral("no reason given")));
    if (error)
        gio->freeError(error);
    return HandOff(HandOff::Outcome::LaunchFailed, name);
}

} // namespace lanque

#include "platform/GioLauncher.h"
#include "platform/TerminalLines.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>
#include <string>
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

// Where the desktop has no session bus, GIO would try to start one at every
// launch (dbus-launch, a copy of the whole program each time), only to tell
// it of the launch: it is told there is none.
void keepGioFromStartingABus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QFile::decodeName(runtime + "/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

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

} // namespace

struct GioLauncher::Gio {
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme;
    decltype(&g_desktop_app_info_get_type) desktopAppInfoType;
    decltype(&g_type_check_instance_is_a) isA;
    decltype(&g_desktop_app_info_launch_uris_as_manager) launchAsManager;
    decltype(&g_child_watch_add) watchChild;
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

GioLauncher::GioLauncher() = default;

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
        !resolve(gio.watchChild, "g_child_watch_add") ||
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
    keepGioFromStartingABus();
    m_loaded = std::move(loaded);
    return &m_loaded->gio;
}

HandOff GioLauncher::launch(const QString &scheme, const QString &address) {
    const Gio *gio = this->gio();
    if (!gio)
        return HandOff(HandOff::Outcome::LaunchFailed);
    GAppInfo *application = gio->defaultForScheme(scheme.toUtf8().constData());
    if (!application)
        return HandOff(HandOff::Outcome::NoApplication);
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
    // GLib's child watch reaps it; nothing is left to do when it ends.
    const auto spawned = [](GDesktopAppInfo *, GPid pid, gpointer functions) {
        static_cast<const Gio *>(functions)->watchChild(
            pid, [](GPid, gint, gpointer) {}, nullptr);
    };
    const bool launched =
        gio->launchAsManager(reinterpret_cast<GDesktopAppInfo *>(application), &uris, context,
                             GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_LEAVE_DESCRIPTORS_OPEN),
                             nullptr, nullptr, spawned, const_cast<Gio *>(gio), &error);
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

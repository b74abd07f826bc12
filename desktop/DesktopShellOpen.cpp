#include "desktop/DesktopShellOpen.h"
#include "terminal/TerminalLines.h"

#include "rules/SchemeRoute.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <cstdio>

namespace lanque {

bool runningInSandbox() {
    return QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

DesktopShellOpen::DesktopShellOpen(bool sandboxed, std::chrono::milliseconds quitAtOnceLimit)
    : m_sandboxed(sandboxed)
    , m_launcher(quitAtOnceLimit) {}

HandOff DesktopShellOpen::open(const QString &address, LaterFailure laterFailure) {
    // Web pages come from the program, but the group page is built from a box
    // a user can type into.
    const QString scheme = schemeOf(address);
    if (!desktopMayOpen(scheme))
        return HandOff(HandOff::Outcome::Refused);
    // The system refuses an argument longer than this (MAX_ARG_STRLEN).
    constexpr qsizetype ArgumentLimit = 32 * 4096;
    if (address.toUtf8().size() >= ArgumentLimit) {
        terminal::say(terminal::addressTooLong(address.size()));
        return HandOff(HandOff::Outcome::TooLong);
    }
    if (m_sandboxed)
        return openThroughPortal(address);
    return m_launcher.launch(scheme, address, std::move(laterFailure));
}

HandOff DesktopShellOpen::openThroughPortal(const QString &address) {
    // The portal asks the person which application opens it, so the answer
    // that matters comes from the person, not from this call.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    call << QString() << address << QVariantMap{};
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        terminal::say(terminal::NoBusForPortal);
        return HandOff(HandOff::Outcome::LaunchFailed);
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                         if (reply.isError())
                             terminal::say(terminal::portalRefused(reply.error().message()));
                         finished->deleteLater();
                     });
    return HandOff(HandOff::Outcome::Opened);
}

} // namespace lanque

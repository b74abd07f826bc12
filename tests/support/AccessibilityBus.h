/*
 * Runs a private pair of D-Bus buses for a test and talks to accessible objects over them with
 * blocking calls. start() must come first and return an empty string, since it registers the D-Bus
 * types, launches both processes and opens the connections the queries use. A test then starts its
 * program, finds it with application(), and reads or drives the objects below it through their
 * references. A failed read comes back as an empty value, so it looks the same as an object that
 * has nothing to report; call() hands back the raw reply for tests that must tell the two apart.
 */
#pragma once

// The desktop's accessibility bus (AT-SPI), as a screen reader reaches a
// program from another process: a session bus and an accessibility bus of the
// test's own, and calls on the objects a program puts there.
#include "tests/support/XServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>
#include <optional>

namespace lanque::test {

// An accessible object on the bus: the connection that holds it and its path.
struct AccessibleRef {
    // A path is unique only within one connection, so an object is named by both fields together.
    QString service;
    QDBusObjectPath path;
};

// AT-SPI sends a reference as a structure of a string and an object path. Qt derives the type's
// D-Bus signature from this operator, so the order and types of the fields must stay as they are.
inline QDBusArgument &operator<<(QDBusArgument &argument, const AccessibleRef &ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, AccessibleRef &ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

// A snapshot taken by walk(): name and role are what the object said then and do not follow later
// changes.
struct AccessibleNode {
    AccessibleRef ref;
    QString name;
    QString role;
};

} // namespace lanque::test

// The macro specialises a Qt template, so it stands outside the namespace, and it must come before
// the type is first registered.
Q_DECLARE_METATYPE(lanque::test::AccessibleRef)

namespace lanque::test {

inline const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// The desktop's root object, held by the registry; programs are its children.
inline const AccessibleRef RegistryRoot{
    QStringLiteral("org.a11y.atspi.Registry"),
    QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};

// The session bus and the accessibility bus, started in that order, with the
// registry answering. DBUS_SESSION_BUS_ADDRESS is set to the session bus, so
// a program started afterwards joins them.
struct AccessibilityBus {
    // Empty when both buses run, else why they do not.
    QString start() {
        // Without these registrations Qt cannot decode the lists that GetChildren and GetState
        // return, and their replies would count as invalid.
        qDBusRegisterMetaType<AccessibleRef>();
        qDBusRegisterMetaType<QList<AccessibleRef>>();
        qDBusRegisterMetaType<QList<uint>>();
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !QFile::exists(launcher))
            return QStringLiteral("dbus-daemon or at-spi2-core is not installed");
        // With --nofork the daemon stays this QProcess's own child, so the destructor can end it.
        // It prints its address on standard output, where it is read below.
        sessionBus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                  QStringLiteral("--print-address=1")});
        const QByteArray address = firstLine(sessionBus);
        if (address.isEmpty())
            return QStringLiteral("the session bus did not start");
        // This must be set before the launcher starts, because the launcher inherits the
        // environment and finds the session bus through it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        session =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("session"));
        accessibilityBus.start(launcher, {QStringLiteral("--launch-immediately")});
        // A running launcher process has not necessarily claimed its name yet, so the name is
        // polled for up to ten seconds.
        if (!QTest::qWaitFor(
                [&] {
                    return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"));
                },
                10000))
            return QStringLiteral("the accessibility bus did not start");
        QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                           QStringLiteral("org.a11y.Bus"), session);
        // The accessibility bus has an address of its own, which the launcher gives out over the
        // session bus.
        const QDBusReply<QString> busAddress = bus.call(QStringLiteral("GetAddress"));
        accessibility = QDBusConnection::connectToBus(busAddress.value(), QStringLiteral("a11y"));
        if (!accessibility.isConnected())
            return QStringLiteral("the accessibility bus cannot be reached");
        // The registry is started on the bus's demand. A program that starts
        // before it answers can miss registering with it and never appear, so
        // programs start only once the registry has answered.
        if (!QTest::qWaitFor(
                [&] {
                    QDBusMessage call = QDBusMessage::createMethodCall(
                        RegistryRoot.service, RegistryRoot.path.path(), AccessibleInterface,
                        QStringLiteral("GetChildren"));
                    // Each try waits two seconds at most, which leaves room for several within the
                    // twenty. An error reply counts as no answer yet.
                    return accessibility.call(call, QDBus::Block, 2000).type() ==
                           QDBusMessage::ReplyMessage;
                },
                20000))
            return QStringLiteral("the accessibility registry does not answer");
        return {};
    }
    ~AccessibilityBus() {
        // The launcher goes first because it is a client of the session bus. Each process gets
        // three seconds to leave, and this also works when start() gave up before launching one.
        for (QProcess *process : {&accessibilityBus, &sessionBus}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }

    QList<AccessibleRef> children(const AccessibleRef &of) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            of.service, of.path.path(), AccessibleInterface, QStringLiteral("GetChildren"));
        // A call that fails or takes over five seconds gives an empty list, just as an object
        // without children does.
        const QDBusReply<QList<AccessibleRef>> reply = accessibility.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value() : QList<AccessibleRef>();
    }
    QString name(const AccessibleRef &of) {
        // The name is a property and not a method, so it is read through the standard Properties
        // interface and arrives wrapped in a variant.
        QDBusMessage call = QDBusMessage::createMethodCall(
            of.service, of.path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << AccessibleInterface << QStringLiteral("Name");
        const QDBusReply<QDBusVariant> reply = accessibility.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value().variant().toString() : QString();
    }
    QString role(const AccessibleRef &of) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            of.service, of.path.path(), AccessibleInterface, QStringLiteral("GetRoleName"));
        const QDBusReply<QString> reply = accessibility.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value() : QString();
    }
    bool act(const AccessibleRef &on) {
        QDBusMessage call = QDBusMessage::createMethodCall(on.service, on.path.path(),
                                                           QStringLiteral("org.a11y.atspi.Action"),
                                                           QStringLiteral("DoAction"));
        // Action 0 is the first one the object offers. True means that the call was answered, not
        // that the action has had its effect.
        call << 0;
        return accessibility.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    bool setText(const AccessibleRef &on, const QString &text) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            on.service, on.path.path(), QStringLiteral("org.a11y.atspi.EditableText"),
            QStringLiteral("SetTextContents"));
        call << text;
        return accessibility.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    QString text(const AccessibleRef &of) {
        QDBusMessage message = QDBusMessage::createMethodCall(of.service, of.path.path(),
                                                              QStringLiteral("org.a11y.atspi.Text"),
                                                              QStringLiteral("GetText"));
        // The offsets 0 and -1 ask for the whole text, -1 standing for its end.
        message << 0 << -1;
        const QDBusReply<QString> reply = accessibility.call(message, QDBus::Block, 5000);
        return reply.isValid() ? reply.value() : QString();
    }
    QStringList interfaces(const AccessibleRef &of) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            of.service, of.path.path(), AccessibleInterface, QStringLiteral("GetInterfaces"));
        const QDBusReply<QStringList> reply = accessibility.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value() : QStringList();
    }
    // The arguments' C++ types decide the D-Bus signature, so they must match the method exactly,
    // an unsigned number where it takes one. An error comes back as a message, which the caller
    // tells by its type().
    QDBusMessage call(const AccessibleRef &on, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(on.service, on.path.path(), interface, method);
        message.setArguments(arguments);
        return accessibility.call(message, QDBus::Block, 5000);
    }
    // Whether `of` claims the state numbered `state` (AT-SPI's numbers:
    // focused 12, showing 25).
    bool claims(const AccessibleRef &of, int state) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            of.service, of.path.path(), AccessibleInterface, QStringLiteral("GetState"));
        const QDBusReply<QList<uint>> reply = accessibility.call(message, QDBus::Block, 5000);
        // The states come as bits in two 32-bit words, so `state` must lie between 0 and 63. State
        // 25 is bit 25 of the first word; state 40 would be bit 8 of the second.
        if (!reply.isValid() || reply.value().size() < 2)
            return false;
        return (reply.value().at(state / 32) >> (state % 32)) & 1;
    }
    // Where `of` lies on the screen; null when it cannot say.
    QRect extents(const AccessibleRef &of) {
        // 0u asks for screen coordinates; it is unsigned because the method takes an unsigned
        // number.
        const QDBusMessage reply = call(of, QStringLiteral("org.a11y.atspi.Component"),
                                        QStringLiteral("GetExtents"), {0u});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // The box arrives as one structure of four integers, left undecoded by Qt, so it has to be
        // opened before its fields can be read.
        const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        return QRect(x, y, width, height);
    }
    // Every object below `root`, depth first.
    QList<AccessibleNode> walk(const AccessibleRef &root) {
        QList<AccessibleNode> nodes;
        QList<AccessibleRef> pending{root};
        // The limit ends the walk even if the objects form a loop or keep growing in number.
        while (!pending.isEmpty() && nodes.size() < 2000) {
            const AccessibleRef ref = pending.takeFirst();
            nodes.append({ref, name(ref), role(ref)});
            // Children go in front of what is pending, which makes the order depth first: a root
            // with A and B, where A holds A1, gives root, A, A1, B. The root itself is the first
            // entry.
            pending = children(ref) + pending;
        }
        return nodes;
    }
    // The application whose window is named `title`, once it has joined the bus.
    std::optional<AccessibleRef> application(const QString &title) {
        std::optional<AccessibleRef> found;
        (void)QTest::qWaitFor(
            [&] {
                // The tree is read anew at each poll, since a program joins in its own time. Only
                // an application's direct children are compared with the title, and without a
                // match in twenty seconds the result is empty.
                for (const AccessibleRef &app : children(RegistryRoot)) {
                    for (const AccessibleRef &window : children(app)) {
                        if (name(window) == title)
                            found = app;
                    }
                }
                return found.has_value();
            },
            20000);
        return found;
    }

    QProcess sessionBus;
    QProcess accessibilityBus;
    // QDBusConnection has no default constructor; a name that was never connected gives a
    // disconnected one until start() replaces it.
    QDBusConnection session{QStringLiteral("unconnected")};
    QDBusConnection accessibility{QStringLiteral("unconnected")};
};

} // namespace lanque::test

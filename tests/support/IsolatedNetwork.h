#pragma once

// A network of the test's own, with only loopback: names are looked up in the
// test's hosts file and then asked of the test's name server on 127.0.0.1.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QNetworkDatagram>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lanque::test {

namespace isolation {

inline QString systemError(const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// Puts `address` on the loopback interface as `label`, alone in its network.
inline bool addAddress(int control, const char *label, const QString &address) {
    ifreq request{};
    std::strncpy(request.ifr_name, label, IFNAMSIZ - 1);
    auto *inet = reinterpret_cast<sockaddr_in *>(&request.ifr_addr);
    inet->sin_family = AF_INET;
    if (inet_pton(AF_INET, address.toLatin1().constData(), &inet->sin_addr) != 1 ||
        ioctl(control, SIOCSIFADDR, &request) != 0)
        return false;
    inet->sin_addr.s_addr = INADDR_NONE;
    return ioctl(control, SIOCSIFNETMASK, &request) == 0;
}

inline bool writeFile(const char *path, const QByteArray &content) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.write(content) == content.size();
}

} // namespace isolation

// Before any thread starts: this process, and whatever it starts, in a network
// namespace of their own (as an ordinary user, inside a user namespace too),
// with `hosts` as /etc/hosts, a resolv.conf that asks 127.0.0.1, and
// `addresses` (IPv4) on the loopback interface beside 127.0.0.0/8. In a
// chroot the program then starts again (`argv`) inside it: a process that
// makes its mounts its own there names its own file by the path outside, and
// would not find what lies beside it. The second start finds the network
// made. An empty answer means it is done; otherwise it says what failed.
inline QString isolateNetwork(const QByteArray &hosts, const QStringList &addresses, char *argv[]) {
    using isolation::systemError;
    const char *const Made = "LANQUE_TEST_NETWORK_FILES";
    if (qEnvironmentVariableIsSet(Made)) {
        // The files are bound in place; their folder is no longer needed.
        QDir(QString::fromLocal8Bit(qgetenv(Made))).removeRecursively();
        qunsetenv(Made);
        return {};
    }
    const QByteArray self =
        QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    // An ordinary user makes them in a user namespace of its own, where it is
    // still itself: what it starts runs as that user, sandbox and all.
    const uid_t user = geteuid();
    const gid_t group = getegid();
    const bool asUser = user != 0;
    if (unshare(CLONE_NEWNS | CLONE_NEWNET | (asUser ? CLONE_NEWUSER : 0)) != 0)
        return systemError("unshare");
    if (asUser &&
        !(isolation::writeFile("/proc/self/setgroups", "deny") &&
          isolation::writeFile("/proc/self/gid_map", QByteArray::number(group) + ' ' +
                                                         QByteArray::number(group) + " 1") &&
          isolation::writeFile("/proc/self/uid_map",
                               QByteArray::number(user) + ' ' + QByteArray::number(user) + " 1")))
        return systemError("mapping the user namespace");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("mount --make-rprivate /");
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback{};
    std::strcpy(loopback.ifr_name, "lo");
    bool up = ioctl(control, SIOCGIFFLAGS, &loopback) == 0 &&
              (loopback.ifr_flags |= IFF_UP, ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
    for (qsizetype i = 0; up && i < addresses.size(); ++i) {
        const QByteArray label = "lo:" + QByteArray::number(i + 1);
        up = isolation::addAddress(control, label.constData(), addresses.at(i));
    }
    close(control);
    if (!up)
        return systemError("setting up lo");
    QTemporaryDir files;
    files.setAutoRemove(false);
    const QList<std::pair<QString, QByteArray>> contents{
        {QStringLiteral("/etc/resolv.conf"),
         "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n"},
        {QStringLiteral("/etc/hosts"), "127.0.0.1 localhost\n" + hosts}};
    for (const auto &[target, content] : contents) {
        QFile file(files.filePath(QFileInfo(target).fileName()));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QStringLiteral("cannot write ") + file.fileName();
        file.close();
        if (mount(QFile::encodeName(file.fileName()).constData(),
                  QFile::encodeName(target).constData(), nullptr, MS_BIND, nullptr) != 0)
            return systemError("mount --bind");
    }
    // Where this process still finds itself, it goes on; only in a chroot does
    // it start again (as root: an ordinary user would lose its capabilities).
    if (QFile::exists(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))) {
        files.remove();
        return {};
    }
    qputenv(Made, QFile::encodeName(files.path()));
    execv(self.constData(), argv);
    return systemError("starting again inside the network");
}

// The name server of the test's network: it answers nothing and notes each
// name it is asked, over UDP or TCP.
class NameServer final : public QObject {
public:
    NameServer() {
        listening =
            udp.bind(QHostAddress::LocalHost, 53) && tcp.listen(QHostAddress::LocalHost, 53);
        connect(&udp, &QUdpSocket::readyRead, this, [this] {
            while (udp.hasPendingDatagrams())
                asked.append(nameIn(udp.receiveDatagram().data()));
        });
        connect(&tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = tcp.nextPendingConnection()) {
                asked.append(QByteArrayLiteral("(over tcp)"));
                socket->setParent(this);
            }
        });
    }
    static QByteArray nameIn(const QByteArray &query) {
        QByteArray name;
        for (qsizetype at = 12; at < query.size() && query.at(at) != 0;) {
            const int length = quint8(query.at(at));
            name += (name.isEmpty() ? "" : ".") + query.mid(at + 1, length);
            at += 1 + length;
        }
        return name;
    }
    bool listening = false;
    QList<QByteArray> asked;
    QUdpSocket udp;
    QTcpServer tcp;
};

} // namespace lanque::test

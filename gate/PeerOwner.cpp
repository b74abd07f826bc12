#include "gate/PeerOwner.h"

#include "gate/ProcessTree.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QSet>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanque::gate {

namespace {

// How often the program's processes are read from /proc at the most.
constexpr qint64 DescendantsReadAgainMs = 250;

struct Ends {
    sockaddr_storage peer{};
    sockaddr_storage local{};
};

struct PeerSocket {
    uid_t owner;
    quint64 inode;
};

std::optional<Ends> endsOf(int connection) {
    Ends ends;
    socklen_t peerLength = sizeof ends.peer;
    socklen_t localLength = sizeof ends.local;
    if (getpeername(connection, reinterpret_cast<sockaddr *>(&ends.peer), &peerLength) != 0 ||
        getsockname(connection, reinterpret_cast<sockaddr *>(&ends.local), &localLength) != 0 ||
        ends.peer.ss_family != ends.local.ss_family ||
        (ends.peer.ss_family != AF_INET && ends.peer.ss_family != AF_INET6))
        return std::nullopt;
    return ends;
}

void fill(const sockaddr_storage &end, __be16 &port, __be32 (&address)[4]) {
    if (end.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(end);
        port = v4.sin_port;
        std::memcpy(address, &v4.sin_addr, sizeof v4.sin_addr);
    } else {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(end);
        port = v6.sin6_port;
        std::memcpy(address, &v6.sin6_addr, sizeof v6.sin6_addr);
    }
}

// The kernel's record of the peer's socket: the one from the peer's address
// to ours.
std::optional<PeerSocket> askTheKernel(const Ends &ends) {
    const int diag = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diag < 0)
        return std::nullopt;
    const timeval patience{1, 0};
    setsockopt(diag, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } question{};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;
    question.request.sdiag_family = quint8(ends.peer.ss_family);
    question.request.sdiag_protocol = IPPROTO_TCP;
    question.request.idiag_states = ~0u;
    fill(ends.peer, question.request.id.idiag_sport, question.request.id.idiag_src);
    fill(ends.local, question.request.id.idiag_dport, question.request.id.idiag_dst);
    question.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    std::optional<PeerSocket> found;
    if (sendto(diag, &question, sizeof question, 0, reinterpret_cast<sockaddr *>(&kernel),
               sizeof kernel) == ssize_t(sizeof question)) {
        alignas(nlmsghdr) char answer[4096];
        const ssize_t length = recv(diag, answer, sizeof answer, 0);
        const auto *header = reinterpret_cast<const nlmsghdr *>(answer);
        if (length >= ssize_t(NLMSG_LENGTH(sizeof(inet_diag_msg))) &&
            header->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            const auto *record = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
            found = PeerSocket{record->idiag_uid, record->idiag_inode};
        }
    }
    close(diag);
    return found;
}

QSet<int> descendantsOfThisProcess() {
    QSet<int> found;
    for (const Descendant &process : descendantsOf(int(getpid())))
        found.insert(process.pid);
    return found;
}

bool holdsSocket(const QString &process, const QByteArray &link) {
    const QString fds = process + QStringLiteral("/fd/");
    for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const QByteArray path = QFile::encodeName(fds + fd);
        const ssize_t length = readlink(path.constData(), target, sizeof target);
        if (length == link.size() && std::memcmp(target, link.constData(), length) == 0)
            return true;
    }
    return false;
}

// This process looks at its own descriptors directly: a list of their
// numbers, then each one's inode, with no path to resolve for any of them.
bool thisProcessHoldsSocket(quint64 socket) {
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return false;
    const int listing = dirfd(fds);
    bool held = false;
    while (const dirent *entry = readdir(fds)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat status {};
        if (end == entry->d_name || *end != '\0' || fd == listing)
            continue;
        if (fstat(int(fd), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_ino == socket) {
            held = true;
            break;
        }
    }
    closedir(fds);
    return held;
}

QByteArray linkTo(quint64 socket) {
    return "socket:[" + QByteArray::number(socket) + ']';
}

} // namespace

PeerLook lookAtPeer(qintptr connection) {
    const std::optional<Ends> ends = endsOf(int(connection));
    if (!ends)
        return {};
    const std::optional<PeerSocket> peer = askTheKernel(*ends);
    if (!peer || peer->owner != geteuid() || peer->inode == 0)
        return {};
    if (thisProcessHoldsSocket(peer->inode))
        return {PeerLook::Verdict::Ours, peer->inode};
    return {PeerLook::Verdict::AskTheDescendants, peer->inode};
}

bool descendantHolds(quint64 socket) {
    const QByteArray link = linkTo(socket);
    // The program's processes as last read from /proc (a walk of every
    // process there), read again only when they do not hold the socket and
    // were read a while ago: a flood of another program's connections costs
    // a look at the program's own processes, not a walk each.
    static QSet<int> descendants;
    static QElapsedTimer read;
    const auto heldByOne = [&link] {
        for (const int pid : std::as_const(descendants)) {
            if (holdsSocket(QStringLiteral("/proc/%1").arg(pid), link))
                return true;
        }
        return false;
    };
    if (heldByOne())
        return true;
    if (read.isValid() && read.elapsed() < DescendantsReadAgainMs)
        return false;
    descendants = descendantsOfThisProcess();
    read.start();
    return heldByOne();
}

} // namespace lanque::gate
